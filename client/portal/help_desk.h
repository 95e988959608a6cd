// HelpDesk: the help-desk screen: the history of the member's support queries with the
// administrator's replies, and a box to send a new query.
//
// Becoming visible: the history load "HelpDeskGet" restarts, following the report-list pattern (see
// report_list_screen.h) on "/api/HelpDesk/helpDesk?userid=<id>": one HelpDeskItem row per ticket of
// "model" numbered from "1"; an empty or absent "model" shows no rows and no notice. The image and
// submit buttons are bound; becoming hidden unbinds them and drops pending answers.
//
// Submit: the routine "HelpDeskPost" restarts with a form post of "query" (the query box's text, an
// empty one included), "file_name" (empty) and "uid" (the account id) to
// "/api/HelpDesk/HelpDeskPost"; the answer text is shown as a toast exactly as received (an empty
// one after a failed transfer). The query box keeps its text; the history reloads on the next show.
// The image button does nothing.
#pragma once

#include <string>
#include <vector>

#include "client/portal/report_list_screen.h"
#include "client/portal/list_row.h"
#include "engine/event.h"

namespace ludo {

class Button;
class InputField;

class HelpDeskItem : public Copyable<HelpDeskItem, ListRow> {
 public:
  LabelledText index;          // indexText
  LabelledText query;          // queryText
  LabelledText file_name;      // filetext
  LabelledText reply_message;  // adminreplyText
  LabelledText reply_date;     // dateText

  std::vector<LabelledText*> Columns() override { return {&index, &query, &file_name, &reply_message, &reply_date}; }
};

struct HelpDeskReport {
  struct HelpDeskResponseData {
    std::string row, query, uid, fileupload, file_name, status, reply_message, reply_date, edate;
    template <typename V>
    void Map(V& v) {
      v("row", row);
      v("query", query);
      v("uid", uid);
      v("fileupload", fileupload);
      v("file_name", file_name);
      v("status", status);
      v("reply_message", reply_message);
      v("reply_date", reply_date);
      v("edate", edate);
    }
  };
  struct HelpDeskResponse {
    std::string message;  // not shown
    std::vector<HelpDeskResponseData> model;
    template <typename V>
    void Map(V& v) {
      v("message", message);
      v("model", model);
    }
  };
  using LoadData = HelpDeskResponse;
  using Data = HelpDeskResponseData;
  using Row = HelpDeskItem;
  static constexpr const char* kRoutine = "HelpDeskGet";
  static constexpr bool kDemoBase = false;
  static constexpr const char* kPath = "/api/HelpDesk/helpDesk?userid=";
  static constexpr bool kEmptinessTest = false, kBareArray = false, kJsonContentType = false, kBareLog = false;
  static const std::vector<Data>& Entries(const LoadData& d) { return d.model; }
  static void Fill(Row& row, const Data& e, std::size_t position);
};

class HelpDesk : public ReportListScreen<HelpDeskReport> {
 public:
  using HelpDeskResponse = HelpDeskReport::HelpDeskResponse;
  using HelpDeskResponseData = HelpDeskReport::HelpDeskResponseData;

  InputField* queryBoxText = nullptr;
  Button* uploadImageButton = nullptr;  // bound to a handler that does nothing
  Button* submitButton = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SubmitClick();
  void UploadImage() {}
  Routine HelpDeskPost(std::string query);

  EventToken uploadToken_ = 0;
  EventToken submitToken_ = 0;
};

}  // namespace ludo
