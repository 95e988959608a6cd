/*
 * The address check comes before the configured failure, so a non-web address gets the same reason
 * either way, and only accepted addresses are recorded.
 */
#include "platform/fake/fake_url_opener.h"

namespace ludo {

bool FakeUrlOpener::Open(std::string_view url, std::string* error) {
  const char* reason = nullptr;
  if (!IsWebAddress(url)) reason = "only http and https addresses are opened";
  else if (fail_) reason = "no browser";
  if (reason) {
    if (error) *error = reason;
    return false;
  }
  opened_.emplace_back(url);
  return true;
}

}  // namespace ludo
