#include "client/portal/portal_requests.h"

#include "client/account/game_url.h"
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

const std::string& AccountId() { return UserData::username; }

void LabelledText::Set(std::string text) {
  value = std::move(text);
  if (label) label->text = value;
}

std::string TextOf(const InputField* field) { return field ? field->text() : std::string(); }

}  // namespace ludo
