// The portal's report screens as the end-to-end tests check them: where each is in the side menu,
// which path of the server it shows, and which JSON member fills which label of a row. Scripts built
// from these compare every label of every row with what the server itself answers.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace ludo::e2e {

struct ReportCheck {
  const char* group;   // side-menu group
  const char* screen;  // Menus/Screens/<screen>
  const char* path;    // the server's path and query, up to the account id
  const char* list;    // the answer's member holding the entries; "" for a bare array
  bool emptiness_test; // an empty list raises the no-record notice
  // Label name and the entry's member it shows; "#" for the row's number.
  std::vector<std::pair<const char*, const char*>> columns;
};

const std::vector<ReportCheck>& ReportChecks();

// The entries of `answer` for `check`.
nlohmann::json Entries(const ReportCheck& check, const nlohmann::json& answer);

// The steps that show `check`'s screen and check its rows against `entries` (the server's answer):
// every label of the first `rows_in_view` rows, and no row after the last entry. An empty list
// raises the notice on screens with an emptiness test (it is dismissed again) and shows no row on
// the others.
std::string CheckScreenSteps(const ReportCheck& check, const nlohmann::json& entries, std::size_t rows_in_view = 4);

// The steps that show a portal screen from anywhere in the portal, whatever the side menu's state.
std::string ShowScreenSteps(const std::string& group, const std::string& screen);

}  // namespace ludo::e2e
