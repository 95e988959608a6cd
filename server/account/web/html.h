// HTML text for the account server's browser pages.
#pragma once

#include <string>
#include <string_view>

namespace ludo::account::web {

// `text` made safe for HTML element content and for attribute values in double or single quotes:
// "&", "<", ">", '"' and "'" become character references; everything else is kept as it is.
std::string HtmlEscape(std::string_view text);

}  // namespace ludo::account::web
