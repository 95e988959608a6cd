/*
 * Serves the join and activation pages through one routine, driven by the FormSpec found for the
 * path. A POST is checked in a fixed order: content type, decoding, field names, cookie, token,
 * and last the league's own rules. A form refused before the token step therefore leaves its token
 * unspent. Each refusal shows the form again with a new token for the same browser.
 */
#include "server/account/web/web_pages.h"

#include "server/account/web/activate_page.h"
#include "server/account/web/join_page.h"
#include "server/account/web/page.h"

namespace ludo::account::web {
namespace {

// Only a view: it must not outlive the request it points into.
std::string_view SV(boost::beast::string_view s) { return {s.data(), s.size()}; }

const FormSpec* FindForm(std::string_view path) {
  for (const FormSpec* spec : {&JoinForm(), &ActivateForm()}) {
    // Exact match, so "/join/" is not a page.
    if (path == spec->path) return spec;
  }
  return nullptr;
}

// The browser id from the request's Cookie header, when it holds a well-formed one.
std::string BrowserIdOf(const HttpRequest& req) {
  // Empty when there is no Cookie header, so the loop is skipped and the result is empty.
  std::string_view cookies = SV(req[http::field::cookie]);
  const std::string name = std::string(kBrowserCookie) + "=";
  while (!cookies.empty()) {
    auto end = cookies.find(';');
    std::string_view item = cookies.substr(0, end);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    // With "a=1; ludo_form=<id>" the first round drops "a=1", the second trims the space and
    // matches. An ill-formed id is passed over and the search goes on.
    if (item.starts_with(name) && FormTokens::IsBrowserId(item.substr(name.size()))) {
      return std::string(item.substr(name.size()));
    }
    if (end == std::string_view::npos) break;
    cookies.remove_prefix(end + 1);
  }
  return {};
}

std::string Capitalized(std::string text) {
  // Changes ASCII letters only, so the first byte of a UTF-8 sequence is left alone.
  if (!text.empty() && text[0] >= 'a' && text[0] <= 'z') text[0] = static_cast<char>(text[0] - 'a' + 'A');
  return text;
}

const char* TokenMessage(FormTokens::Verdict v) {
  switch (v) {
    case FormTokens::Verdict::kExpired: return "This form has expired; please send it again.";
    case FormTokens::Verdict::kUsed: return "This form was sent already; to send it again, use this fresh one.";
    default: return "This form's security token is not valid; please send the form again.";
  }
}

}  // namespace

WebPages::WebPages(League& league, std::function<std::int64_t()> now)
    : league_(league), tokens_(kFormLifetimeSeconds, 100000, std::move(now)) {}

bool WebPages::Serves(std::string_view path) { return FindForm(path) != nullptr; }

HttpResponse WebPages::Handle(const HttpRequest& req) {
  std::string_view target = SV(req.target());
  auto qmark = target.find('?');
  // Relies on Serves having accepted the path: FindForm returns null for any other.
  const FormSpec& spec = *FindForm(target.substr(0, qmark));
  std::string browser = BrowserIdOf(req);
  if (browser.empty()) browser = FormTokens::NewBrowserId();

  // The form again (a fresh token each time) with `message`.
  auto form = [&](http::status status, const Fields& values, const std::string& message) {
    std::string body = RenderForm(spec, values, tokens_.Issue(spec.path, browser), message, !message.empty());
    return HtmlPage(status, spec.title, body, browser, kFormLifetimeSeconds);
  };

  std::string error;
  if (req.method() == http::verb::get) {
    auto query = ParseFields(qmark == std::string_view::npos ? std::string_view() : target.substr(qmark + 1), false, &error);
    if (!query) return form(http::status::bad_request, {}, "The address could not be read: " + error);
    std::vector<const char*> keys;
    for (const auto& [key, field] : spec.prefill) keys.push_back(key);
    // No key is required, but one outside the prefill list is refused.
    if (auto bad = CheckKeys(*query, {}, keys, "query key")) return form(http::status::bad_request, {}, Capitalized(*bad));
    Fields values;
    for (const auto& [key, field] : spec.prefill) {
      if (auto it = query->find(key); it != query->end()) values[field] = it->second;
    }
    return form(http::status::ok, values, "");
  }
  if (req.method() != http::verb::post) {
    auto res = form(http::status::method_not_allowed, {}, "This page takes GET and POST only.");
    res.set(http::field::allow, "GET, POST");
    return res;
  }

  if (!SV(req[http::field::content_type]).starts_with("application/x-www-form-urlencoded")) {
    return form(http::status::bad_request, {}, "The form must be sent as application/x-www-form-urlencoded.");
  }
  auto fields = ParseFields(req.body(), true, &error);
  if (!fields) return form(http::status::bad_request, {}, "The form could not be read: " + error);
  std::vector<const char*> required = {kTokenField};
  for (const FormField& f : spec.fields) required.push_back(f.name);
  if (auto bad = CheckKeys(*fields, required, {}, "form field")) {
    return form(http::status::bad_request, *fields, Capitalized(*bad));
  }
  // Reads the cookie again because browser was given a new id above when it was missing, so it is
  // never empty here.
  if (BrowserIdOf(req).empty()) {
    return form(http::status::forbidden, *fields,
                "Your browser did not send back this page's cookie; allow cookies for this site and send the form again.");
  }
  // CheckKeys has made sure the token field is present, so find cannot return end. Redeeming
  // spends the token, so it comes after the checks that can fail without it and before the
  // submission.
  auto verdict = tokens_.Redeem(spec.path, browser, fields->find(kTokenField)->second);
  if (verdict != FormTokens::Verdict::kOk) return form(http::status::forbidden, *fields, TokenMessage(verdict));

  Submission s = spec.submit(league_, *fields);
  if (!s.ok) return form(http::status::unprocessable_entity, *fields, s.message);
  return HtmlPage(http::status::ok, spec.title, s.success_html, browser, kFormLifetimeSeconds);
}

}  // namespace ludo::account::web
