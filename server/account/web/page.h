// The document around every browser page: one inline style sheet, no script, nothing from another
// host, and headers that keep it so (a Content-Security-Policy that allows only that style sheet and
// form posts to this server).
#pragma once

#include <string>

#include "server/account/http/http_server.h"

namespace ludo::account::web {

// The name of the cookie that holds the browser id of the anti-forgery tokens.
inline constexpr const char* kBrowserCookie = "ludo_form";

// A text/html answer: `title` (plain text, escaped here) and `body_html` (already safe HTML) in the
// page shell, with the browser-id cookie set to `browser_id` for `cookie_seconds`.
HttpResponse HtmlPage(http::status status, const std::string& title, const std::string& body_html,
                      const std::string& browser_id, std::int64_t cookie_seconds);

}  // namespace ludo::account::web
