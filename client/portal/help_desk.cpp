/*
 * Fills the rows of a report list and adds a form that posts a new query. OnEnable lets the base
 * class start the list before it binds the two buttons; a press on submit goes through SubmitClick
 * to HelpDeskPost, which waits for the answer and shows it.
 */
#include "client/portal/help_desk.h"

#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

constexpr const char* kPostRoutine = "HelpDeskPost";

}  // namespace

void HelpDeskReport::Fill(Row& row, const Data& e, std::size_t position) {
  row.index.Set(RowNumber(position));
  row.query.Set(e.query);
  row.file_name.Set(e.file_name);
  row.reply_message.Set(e.reply_message);
  row.reply_date.Set(e.reply_date);
}

void HelpDesk::OnEnable() {
  ReportListScreen::OnEnable();
  if (uploadImageButton) uploadToken_ = uploadImageButton->onClick.Add([this] { UploadImage(); });
  if (submitButton) submitToken_ = submitButton->onClick.Add([this] { SubmitClick(); });
}

void HelpDesk::OnDisable() {
  if (uploadImageButton && uploadToken_) uploadImageButton->onClick.Remove(uploadToken_);
  if (submitButton && submitToken_) submitButton->onClick.Remove(submitToken_);
  uploadToken_ = submitToken_ = 0;
}

void HelpDesk::SubmitClick() {
  // A second press while a post is waiting ends that routine, so its toast does not appear.
  StopRoutine(kPostRoutine);
  // The text is read at the moment of the press, and a missing query box counts as empty text.
  StartRoutine(HelpDeskPost(queryBoxText ? queryBoxText->text() : std::string()), kPostRoutine);
}

// `query` is taken by value so the coroutine owns it; a reference to SubmitClick's temporary would
// dangle after a suspension.
Routine HelpDesk::HelpDeskPost(std::string query) {
  FormFields fields;
  fields.emplace_back("query", query);
  fields.emplace_back("file_name", "");
  fields.emplace_back("uid", UserData::username);
  HttpRequest request =
      FormPost(AccountUrl("/api/HelpDesk/HelpDeskPost"), fields, ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  Debug::Log(answer.body);
  ToastAnswer(answer);
}

}  // namespace ludo
