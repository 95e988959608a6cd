/*
 * Wraps finished body HTML in a complete document and sets the headers that restrict what the
 * browser may do with it. The style sheet is hashed by StyleSource for the policy and written
 * inline by HtmlPage, both from kStyle, so an edit to the style changes the hash with it. Each
 * page also sets the browser-id cookie again, which renews its lifetime.
 */
#include "server/account/web/page.h"

#include <sodium.h>

#include "server/account/web/html.h"

namespace ludo::account::web {
namespace {

constexpr const char* kStyle =
    "body{margin:0;background:#f3efe6;color:#222;font:16px/1.45 'DejaVu Sans',Arial,sans-serif}"
    "main{max-width:26rem;margin:0 auto;padding:1.5rem 1rem}"
    "h1{font-size:1.5rem;margin:0 0 .4rem;color:#7a1d12}"
    "p{margin:.4rem 0 1rem}"
    "label{display:block;margin:.7rem 0 .2rem;font-weight:bold}"
    "input{box-sizing:border-box;width:100%;padding:.55rem;border:1px solid #999;border-radius:.3rem;font-size:1rem}"
    "button{margin-top:1.2rem;width:100%;padding:.7rem;border:0;border-radius:.3rem;background:#b3261e;"
    "color:#fff;font-size:1.1rem;font-weight:bold}"
    ".message{padding:.6rem .8rem;border-radius:.3rem}"
    ".error{background:#fde2df;border:1px solid #b3261e}"
    ".ok{background:#dff3e2;border:1px solid #2e7d32}";

// 'sha256-...' of the style sheet, so the policy admits exactly it.
const std::string& StyleSource() {
  // Computed on the first call and kept, since the style never changes while the server runs.
  static const std::string source = [] {
    unsigned char digest[crypto_hash_sha256_BYTES];
    std::string_view style(kStyle);
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(style.data()), style.size());
    // The 32-byte digest becomes 44 Base64 characters, and the buffer has one more place for the
    // NUL.
    std::string b64(sodium_base64_encoded_len(sizeof digest, sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(b64.data(), b64.size(), digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
    b64.pop_back();
    return "'sha256-" + b64 + "'";
  }();
  return source;
}

}  // namespace

HttpResponse HtmlPage(http::status status, const std::string& title, const std::string& body_html,
                      const std::string& browser_id, std::int64_t cookie_seconds) {
  // 11 stands for HTTP/1.1.
  HttpResponse res{status, 11};
  res.set(http::field::content_type, "text/html; charset=utf-8");
  // Keeps browsers and proxies from storing a page, whose form may carry a one-time token.
  res.set(http::field::cache_control, "no-store");
  // Everything not named is refused by default-src, scripts included. form-action, frame-ancestors
  // and base-uri do not fall back to it, so they are stated separately.
  res.set("Content-Security-Policy", "default-src 'none'; style-src " + StyleSource() +
                                         "; form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
  res.set("X-Content-Type-Options", "nosniff");
  res.set("Referrer-Policy", "no-referrer");
  // Scripts cannot read the cookie, and browsers leave it out of cross-site requests. The id is
  // inserted unescaped, so it must contain no semicolon.
  res.set(http::field::set_cookie, std::string(kBrowserCookie) + "=" + browser_id + "; Path=/; Max-Age=" +
                                       std::to_string(cookie_seconds) + "; HttpOnly; SameSite=Strict");
  // Only the title is escaped. Nothing may be added between the style tags, not even a line break,
  // or the text would no longer match its hash and the browser would ignore the style.
  res.body() = "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>" + HtmlEscape(title) + "</title><style>" + kStyle + "</style></head>\n<body><main>\n" +
               body_html + "</main></body></html>\n";
  return res;
}

}  // namespace ludo::account::web
