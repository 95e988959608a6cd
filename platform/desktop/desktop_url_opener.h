// The desktop's UrlOpener: hands the address to `xdg-open` (or another program) as its one
// argument, started without a shell. Refused addresses are logged with the reason.
#pragma once

#include <memory>
#include <string>

#include "platform/debug_log.h"
#include "platform/url_opener.h"

namespace ludo {

// `log` must outlive the opener. `program` is looked up on PATH unless it holds a '/'.
std::unique_ptr<UrlOpener> NewDesktopUrlOpener(DebugLog& log, std::string program = "xdg-open");

}  // namespace ludo
