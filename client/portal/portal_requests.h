// What the portal's screens share to build their requests: the account server's address, the
// member's account id, the debug-log line of an answer, and the small text properties of the screens
// (a stored value mirrored, unchanged, into a label or a field when there is one).
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "platform/http_client.h"

namespace ludo {

class InputField;
class Text;

// The installed settings' account base URL followed by `path` (which may end in a query).
std::string AccountUrl(std::string_view path);
// The same on the demo account base URL (the one report that reads from it).
std::string DemoAccountUrl(std::string_view path);
// The member's account id (UserData.username).
const std::string& AccountId();

// The password change of `userid` (empty: the session's member): a form post to
// "/api/AccountAPI/Update_Password" of userid, oldpassword and password, so the passwords never
// travel in the address, which proxies and server logs keep.
HttpRequest PasswordChangeRequest(const std::string& userid, const std::string& oldPassword,
                                  const std::string& newPassword);

// A text property shown in a label: setting it stores the value and writes it into the label
// unchanged when there is a label.
struct LabelledText {
  std::string value;
  Text* label = nullptr;
  void Set(std::string text);
};

// A text property shown in a text field: setting it stores the value and writes it into the field;
// when the field's text is then empty, the hint is written into the field as its text (the stored
// value stays empty). Edits the member makes in the field (Connect) become the stored value; what
// Set writes does not.
struct FieldText {
  explicit FieldText(std::string hintText = {}) : hint(std::move(hintText)) {}
  FieldText(const FieldText&) = delete;  // Connect() binds this very object to its field
  FieldText& operator=(const FieldText&) = delete;

  std::string value;
  InputField* field = nullptr;
  std::string hint;
  void Set(std::string text);
  // Copies the member's edits of `field` into the value from now on.
  void Connect();

 private:
  bool writing_ = false;
};

// The text of a field; empty without a field.
std::string TextOf(const InputField* field);

}  // namespace ludo
