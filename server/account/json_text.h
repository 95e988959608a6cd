// JsonText: a JSON object of text values written straight into a string, for answers on the hot path
// (the dashboard) where building a Json tree, dumping it and freeing it cost more than the query.
//
// The text is byte for byte what nlohmann::ordered_json::dump() writes for the same keys and values in
// the same order: UTF-8 kept as it is; '"', '\\' and the control characters below 0x20 escaped as
// dump() escapes them (\b \f \n \r \t, else \u00xx). A byte sequence that is not UTF-8 is written as
// U+FFFD (dump() would throw), so a stored text can never break an answer.
#pragma once

#include <string>
#include <string_view>

namespace ludo::account {

class JsonText {
 public:
  JsonText() { out_ += '{'; }

  // "key":"value"
  JsonText& Field(std::string_view key, std::string_view value);
  // "key":{ ... the fields up to the matching End() ... }
  JsonText& Begin(std::string_view key);
  JsonText& End();
  // The whole object (closes it); the writer starts a new, empty one.
  std::string Take();

 private:
  void Key(std::string_view key);

  std::string out_;
  bool first_ = true;  // no field yet in the object being written
};

// Appends `text` as a JSON string (quotes included) to `out`.
void AppendJsonString(std::string& out, std::string_view text);

}  // namespace ludo::account
