/*
 * Turns a form description and the values to refill into HTML. Text goes through HtmlEscape, while
 * field names, types and autofill hints are inserted as they stand, so a FormSpec must give them
 * as plain attribute text.
 */
#include "server/account/web/form_page.h"

#include "server/account/web/html.h"

namespace ludo::account::web {

std::string RenderForm(const FormSpec& spec, const Fields& values, const std::string& token,
                       const std::string& message, bool error) {
  std::string html = "<h1>" + HtmlEscape(spec.title) + "</h1>\n<p>" + HtmlEscape(spec.intro) + "</p>\n";
  if (!message.empty()) {
    html += std::string("<p id=\"message\" role=\"alert\" class=\"message ") + (error ? "error" : "ok") + "\">" +
            HtmlEscape(message) + "</p>\n";
  }
  html += "<form method=\"post\" action=\"" + HtmlEscape(spec.path) + "\" accept-charset=\"utf-8\">\n";
  // The token travels in the form itself, to be sent back with the fields.
  html += "<input type=\"hidden\" name=\"" + std::string(kTokenField) + "\" value=\"" + HtmlEscape(token) + "\">\n";
  for (const FormField& f : spec.fields) {
    std::string value;
    // A field without echo stays blank even if `values` holds something for it, so a password is
    // never written back into the page.
    if (f.echo) {
      auto it = values.find(f.name);
      if (it != values.end()) value = it->second;
    }
    // The label's "for" must equal the input's id; both come from the field's name.
    html += "<label for=\"" + std::string(f.name) + "\">" + HtmlEscape(f.label) + "</label>";
    html += "<input id=\"" + std::string(f.name) + "\" name=\"" + f.name + "\" type=\"" + f.type +
            "\" autocomplete=\"" + f.autocomplete + "\" value=\"" + HtmlEscape(value) + "\">\n";
  }
  html += "<button type=\"submit\" id=\"submit\">" + HtmlEscape(spec.button) + "</button>\n</form>\n";
  return html;
}

}  // namespace ludo::account::web
