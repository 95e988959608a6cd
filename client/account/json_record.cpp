#include "client/account/json_record.h"

namespace ludo {

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string* error) {
  nlohmann::json value;
  try {
    value = nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
  if (!value.is_object()) {
    if (error) *error = "JSON answer is not an object but " + std::string(value.type_name());
    return std::nullopt;
  }
  return value;
}

std::string WrapList(std::string_view answer) {
  std::string text = "{\"Items\":";
  text += answer;
  text += '}';
  return text;
}

}  // namespace ludo
