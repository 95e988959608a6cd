/*
 * Builds account-server requests and moves text between the screens' stored values and their
 * labels or fields. The base addresses are read from the installed settings on every call; without
 * settings the base is an empty string.
 */
#include "client/portal/portal_requests.h"

#include "client/account/api_secret.h"
#include "client/account/game_url.h"
#include "client/account/request_shapes.h"
#include "client/match/user_data.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {

std::string AccountUrl(std::string_view path) {
  const ClientSettings* settings = Services::Get().settings;
  return JoinUrl(settings ? settings->accountBaseUrl : std::string(), std::string(path));
}

std::string DemoAccountUrl(std::string_view path) {
  const ClientSettings* settings = Services::Get().settings;
  return JoinUrl(settings ? settings->demoAccountBaseUrl : std::string(), std::string(path));
}

const std::string& AccountId() { return UserData::username; }

HttpRequest PasswordChangeRequest(const std::string& userid, const std::string& oldPassword,
                                  const std::string& newPassword) {
  return FormPost(AccountUrl("/api/AccountAPI/Update_Password"),
                  {{"userid", userid}, {"oldpassword", oldPassword}, {"password", newPassword}}, ApiSecret(),
                  Member::kNamed);
}

void LabelledText::Set(std::string text) {
  value = std::move(text);
  if (label) label->text = value;
}

void FieldText::Set(std::string text) {
  value = std::move(text);
  if (!field) return;
  // SetText can run the handler added by Connect(). With the flag up that handler ignores the
  // change; otherwise Set("") would store the hint as the member's value.
  writing_ = true;
  field->SetText(value);
  if (field->text().empty()) field->SetText(hint);
  writing_ = false;
}

void FieldText::Connect() {
  if (!field) return;
  // The handler holds `this`, so the object must stay alive while the field can call it.
  // Connecting twice would add a second handler.
  field->onValueChanged.Add([this](const std::string& text) {
    if (!writing_) value = text;
  });
}

std::string TextOf(const InputField* field) { return field ? field->text() : std::string(); }

}  // namespace ludo
