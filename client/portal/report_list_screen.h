// ReportListScreen: the pattern every read-only report list of the portal follows, configured by a
// report description (see report_screens.h for the nine reports).
//
// Each time the screen becomes visible, a run of its load routine still waiting is stopped and a
// new one starts (only the newest answer is applied):
//   1. a read request to the report's base + path + the account id (UserData.username), with the
//      "SecretKey" header (and "Content-Type: application/json" where the report asks for it);
//   2. the answer text goes to the debug log (prefixed "user data --- > " unless the report logs it
//      bare);
//   3. a refused session token goes back to "Login" (session_refusal.h); any other failed transfer
//      or status error raises the no-record notice; the rows stay;
//   4. the answer is read onto the report's record (a bare array through the list wrapping where the
//      report says so) and kept in `data`; an answer that cannot be read raises the notice;
//   5. reports with an emptiness test raise the notice for an empty list and keep their rows;
//   6. the rows are rebuilt: the container shows one row per entry, in the answer's order, each
//      filled by the report as it comes into view; a row without the report's row class raises the
//      notice.
// Hiding the screen (or leaving the scene) stops the routine; a late answer is dropped.
//
// A report description R provides: the types R::LoadData (the answer record), R::Data (one entry),
// R::Row (the row class); R::kRoutine (the routine's name), R::kDemoBase, R::kPath (path and query up to
// the account id), R::kEmptinessTest, R::kBareArray (answer is a bare array), R::kJsonContentType,
// R::kBareLog; and the functions R::Entries(const LoadData&) and R::Fill(Row&, const Data&, position).
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "client/account/api_secret.h"
#include "client/account/answer_treatments.h"
#include "client/account/json_record.h"
#include "client/account/request_shapes.h"
#include "client/account/session_refusal.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/portal_requests.h"
#include "client/portal/list_rules.h"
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

  // The row container: shows `count` rows and, for each row object it puts on screen, calls
  // BindRow(row, i) (at once for the rows in view, later for rows scrolled into view). Set by the
  // scene design; rows are only ever made by it, so the screen works with a list that keeps only the
  // rows in view.
  std::function<void(std::size_t count)> parent;
  std::optional<LoadData> data;  // the answer last read

  // The request the load routine sends for the logged-in member.
  static HttpRequest LoadRequest() {
    HttpRequest request = ReadRequest((R::kDemoBase ? DemoAccountUrl : AccountUrl)(std::string(R::kPath) + AccountId()), ApiSecret(),
                                      Member::kNamed);
    if (R::kJsonContentType) SetHeader(&request, "Content-Type", "application/json");
    return request;
  }

  // Fills `row` (which carries the row class) with shown row `index`; false, changing nothing, for
  // a row without the row class or an index past the rows shown.
  bool BindRow(GameObject& row, std::size_t index) {
    Row* item = row.GetComponent<Row>();
    if (!item || index >= shown_.size()) {
      bindFailed_ = true;
      return false;
    }
    R::Fill(*item, entries_[shown_[index]], shown_[index]);
    return true;
  }
  std::size_t RowCount() const { return shown_.size(); }

  // Replaces the rows with one per entry of `data`, in the answer's order; false when a row the
  // container put on screen lacks the row class.
  bool Populate() {
    if (!data) return false;
    entries_ = R::Entries(*data);
    shown_.resize(entries_.size());
    for (std::size_t p = 0; p < shown_.size(); ++p) shown_[p] = p;
    return ShowRows();
  }

 protected:
  void OnEnable() override {
    StopRoutine(R::kRoutine);
    StartRoutine(Load(), R::kRoutine);
  }

  // The entries of the rows (a copy, so a later answer that is refused leaves the rows as they are)
  // and, in order, the positions of the entries shown.
  const std::vector<Data>& entries() const { return entries_; }
  bool ShowOnly(std::vector<std::size_t> positions) {
    shown_ = std::move(positions);
    return ShowRows();
  }

 private:
  bool ShowRows() {
    bindFailed_ = false;
    if (parent) parent(shown_.size());
    return static_cast<bool>(parent) && !bindFailed_;
  }

  Routine Load() {
    HttpResponse answer;
    co_await Transfer(LoadRequest(), &answer);
    Debug::Log(R::kBareLog ? answer.body : kAnswerLogPrefix + answer.body);
    if (EndSessionIfRefused(answer)) co_return;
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

  std::vector<Data> entries_;
  std::vector<std::size_t> shown_;
  bool bindFailed_ = false;
};

}  // namespace ludo
