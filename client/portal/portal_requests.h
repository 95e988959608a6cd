// What the portal's screens share to build their requests: the account server's address, the
// member's account id, the debug-log line of an answer, and the small text properties of the screens
// (a stored value mirrored, unchanged, into a label or a field when there is one).
#pragma once

#include <string>
#include <string_view>

namespace ludo {

class InputField;
class Text;

// The installed settings' account base URL followed by `path` (which may end in a query).
std::string AccountUrl(std::string_view path);
// The member's account id (UserData.username).
const std::string& AccountId();

// A text property shown in a label: setting it stores the value and writes it into the label
// unchanged when there is a label.
struct LabelledText {
  std::string value;
  Text* label = nullptr;
  void Set(std::string text);
};

// The text of a field; empty without a field.
std::string TextOf(const InputField* field);

}  // namespace ludo
