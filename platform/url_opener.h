// UrlOpener: opens an address in the device's browser.
//
// Only http and https addresses are opened; anything else is refused. Opening does not wait for the
// browser. Not thread-safe.
#pragma once

#include <string>
#include <string_view>

namespace ludo {

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;

  // Hands `url` to the browser. Returns false and sets `error` (when given) when the address is
  // refused or the browser could not be started.
  virtual bool Open(std::string_view url, std::string* error) = 0;
};

// Whether `url` starts with "http://" or "https://" (scheme in any letter case) and has something
// after it: the only addresses a UrlOpener opens.
bool IsWebAddress(std::string_view url);

}  // namespace ludo
