// FakeUrlOpener: a UrlOpener that records the addresses instead of opening a browser.
//
// It refuses exactly what the real opener refuses (anything but http and https); refused addresses
// are not recorded. FailOpening() makes it fail as if no browser could be started.
#pragma once

#include <string>
#include <vector>

#include "platform/url_opener.h"

namespace ludo {

class FakeUrlOpener : public UrlOpener {
 public:
  bool Open(std::string_view url, std::string* error) override;

  void FailOpening(bool fail) { fail_ = fail; }
  const std::vector<std::string>& opened() const { return opened_; }

 private:
  bool fail_ = false;
  std::vector<std::string> opened_;
};

}  // namespace ludo
