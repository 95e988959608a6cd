// Parsing account-server answers as JSON, for the record and list readers of json_record.h.
#include "client/account/json_record.h"

namespace ludo {

// Writes `*error` only on failure; after a success the caller's earlier text is still there.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error) {
  if (text.find('\0') != std::string_view::npos) {
    if (error) *error = "JSON answer holds a NUL byte";
    return std::nullopt;
  }
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string* error) {
  std::optional<nlohmann::json> value = ParseJson(text, error);
  // A syntax error skips this check and keeps the parser's own description. "[]" parses, so it
  // ends here with "JSON answer is not an object but array".
  if (value && !value->is_object()) {
    if (error) *error = "JSON answer is not an object but " + std::string(value->type_name());
    return std::nullopt;
  }
  return value;
}

}  // namespace ludo
