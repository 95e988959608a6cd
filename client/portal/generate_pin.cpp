/*
 * Loads a member's balance when the screen appears and posts an order for pins when the button is
 * pressed. Both requests run as named routines, and starting one first stops its predecessor, so
 * at most one of each is waiting and a late answer can't overwrite a newer one.
 */
#include "client/portal/generate_pin.h"

#include "client/account/api_secret.h"
#include "client/account/answer_treatments.h"
#include "client/account/request_shapes.h"
#include "client/account/session_refusal.h"
#include "client/account/transfer.h"
#include "client/match/user_data.h"
#include "client/portal/portal_requests.h"
#include "client/portal/report_list_screen.h"
#include "engine/debug.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

// Stopping finds a routine by its name, so the stop and start calls must use the same constant.
constexpr const char* kLoadRoutine = "GetData";
constexpr const char* kGenerateRoutine = "GeneratePlayerPin";

}  // namespace

void GeneratePin::OnEnable() {
  StopRoutine(kLoadRoutine);
  StartRoutine(GetData(), kLoadRoutine);
  // The token is the only handle for removing this listener; 0 stands for not bound.
  if (generateButton) generateToken_ = generateButton->onClick.Add([this] { OnGeneratePin(); });
}

void GeneratePin::OnDisable() {
  if (generateButton && generateToken_) generateButton->onClick.Remove(generateToken_);
  generateToken_ = 0;
}

void GeneratePin::OnGeneratePin() {
  if (!noOfPinText || noOfPinText->text().empty()) return;
  StopRoutine(kGenerateRoutine);
  // The text is copied into the routine, so typing on while the request is pending doesn't change
  // the order.
  StartRoutine(GeneratePlayerPin(noOfPinText->text()), kGenerateRoutine);
}

Routine GeneratePin::GetData() {
  HttpResponse answer;
  co_await Transfer(ReadRequest(AccountUrl("/api/Funds/BindEwelate?userid=" + UserData::username),
                                ApiSecret(), Member::kNamed),
                    &answer);
  Debug::Log(kAnswerLogPrefix + answer.body);
  RecordAnswer<LoadData>(answer, [this](const LoadData& read) {
    // Kept even when the screen has no label to show it.
    data = read;
    if (netIncomeText) netIncomeText->text = read.netbalance;
    return true;
  });
}

Routine GeneratePin::GeneratePlayerPin(std::string count) {
  FormFields fields;
  fields.emplace_back("noofpin", count);
  fields.emplace_back("planid", std::to_string(planId));
  HttpRequest request = FormPost(AccountUrl("/api/Funds/CalculateAmountByPin"), fields,
                                 ApiSecret(), Member::kNamed);
  HttpResponse answer;
  co_await Transfer(std::move(request), &answer);
  Debug::Log(answer.body);
  // Checked before the body is read, so a refused session doesn't also raise this routine's own
  // toast.
  if (EndSessionIfRefused(answer)) co_return;
  // The transfer's outcome is not looked at otherwise: a refusal's body carries its own "msg".
  std::optional<Data> reply = ReadRecord<Data>(answer.body);
  // An unreadable body gives no record, and the fixed text stands in for the server's message.
  MessageManager::Show(reply ? reply->msg : kApiError);
}

}  // namespace ludo
