// ReportListScreen: the pattern every read-only report list of the portal follows, configured by a
// report description (see report_screens.h for the nine reports).
//
// Each time the screen becomes visible, a run of its load routine still waiting is stopped and a
// new one starts (only the newest answer is applied):
//   1. a read request to the report's base + path + the account id (UserData.username), with the
//      "SecretKey" header (and "Content-Type: application/json" where the report asks for it);
//   2. the answer text goes to the debug log (prefixed "user data --- > " unless the report logs it
//      bare);
//   3. a failed transfer or a status error raises the no-record notice; the rows stay;
//   4. the answer is read onto the report's record (a bare array through the list wrapping where the
//      report says so) and kept in `data`; an answer that cannot be read raises the notice;
//   5. reports with an emptiness test raise the notice for an empty list and keep their rows;
//   6. the rows are rebuilt: every child of `parent` but the first is removed, then one copy of
//      `rowTemplate` per entry, in the answer's order, filled by the report; a copy without the
//      report's row class raises the notice (rows added before it stay).
// Hiding the screen (or leaving the scene) stops the routine; a late answer is dropped.
//
// A report description R provides: the types R::LoadData (the answer record), R::Data (one entry),
// R::Row (the row class); R::kRoutine (the routine's name), R::kBase, R::kPath (path and query up to
// the account id), R::kEmptinessTest, R::kBareArray (answer is a bare array), R::kJsonContentType,
// R::kBareLog; and the functions R::Entries(const LoadData&) and R::Fill(Row&, const Data&, position).
#pragma once

#include <optional>
#include <string>

#include "client/account/api_secret.h"
#include "client/account/answer_treatments.h"
#include "client/account/json_record.h"
#include "client/account/request_shapes.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/account_urls.h"
#include "client/portal/row_list.h"
#include "client/shell/no_record_found.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace ludo {

inline constexpr const char* kAnswerLogPrefix = "user data --- > ";

template <typename R>
class ReportListScreen : public Component {
 public:
  using LoadData = typename R::LoadData;
  using Data = typename R::Data;
  using Row = typename R::Row;

  GameObject* rowTemplate = nullptr;  // copied once per entry; never changed itself
  GameObject* parent = nullptr;       // the row container
  std::optional<LoadData> data;       // the answer last read

  // The request the load routine sends for the logged-in member.
  static HttpRequest LoadRequest() {
    HttpRequest request = ReadRequest(AccountUrl(R::kBase, std::string(R::kPath) + UserData::username),
                                      ApiSecret(), Member::kNamed);
    if (R::kJsonContentType) SetHeader(&request, "Content-Type", "application/json");
    return request;
  }

  // Rebuilds the rows from `data`; false when a copied row lacks the row class.
  bool Populate() {
    if (!parent || !rowTemplate || !data) return false;
    RemoveRowsAfterFirst(*parent);
    const auto& entries = R::Entries(*data);
    for (std::size_t p = 0; p < entries.size(); ++p) {
      Row* row = AddRow<Row>(*rowTemplate, *parent, p + 1);
      if (!row) return false;
      R::Fill(*row, entries[p], p);
    }
    return true;
  }

 protected:
  void OnEnable() override {
    StopRoutine(R::kRoutine);
    StartRoutine(Load(), R::kRoutine);
  }

 private:
  Routine Load() {
    HttpResponse answer;
    co_await Transfer(LoadRequest(), &answer);
    Debug::Log(R::kBareLog ? answer.body : kAnswerLogPrefix + answer.body);
    if (OutcomeOf(answer) != TransferOutcome::kAnswered) {
      NoRecordFound::Show();
      co_return;
    }
    std::optional<LoadData> read = Read(answer.body);
    if (!read) {
      NoRecordFound::Show();
      co_return;
    }
    data = std::move(read);
    if (R::kEmptinessTest && R::Entries(*data).empty()) {
      NoRecordFound::Show();
      co_return;
    }
    if (!Populate()) NoRecordFound::Show();
  }

  static std::optional<LoadData> Read(const std::string& text) {
    if constexpr (R::kBareArray) {
      return ReadList<Data>(text);
    } else {
      return ReadRecord<LoadData>(text);
    }
  }
};

}  // namespace ludo
