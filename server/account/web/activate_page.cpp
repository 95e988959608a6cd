/*
 * Describes the activation form and carries out its submission. ActivateForm hands out the
 * description, whose submit function is ActivateId; that checks the two fields, calls the league
 * and returns either a refusal message or the success page.
 */
#include "server/account/web/activate_page.h"

#include "server/account/web/html.h"

namespace ludo::account::web {
namespace {

Submission ActivateId(League& league, const Fields& f) {
  // Both lookups are dereferenced unchecked, so the caller must supply both fields, even when
  // empty.
  const std::string &id = f.find("userid")->second, &pin = f.find("pin")->second;
  if (id.empty()) return {false, "Enter the login id of the ID to activate", {}};
  // An empty pin would make the league take the member's own oldest pin: a browser must name one.
  if (pin.empty()) return {false, "Enter an unused e-pin", {}};
  Outcome o = league.Activate(id, pin, "");
  if (!o.ok) return {false, o.message, {}};
  // The league's message is escaped here because success_html is taken as finished HTML.
  std::string html = "<h1>ID activated</h1>\n<p id=\"message\" class=\"message ok\">" + HtmlEscape(o.message) +
                     "</p>\n<p><a href=\"/activate\">Activate another ID</a></p>\n";
  return {true, o.message, html};
}

}  // namespace

const FormSpec& ActivateForm() {
  // Built once, on the first call; the returned reference stays valid afterwards.
  static const FormSpec spec{
      "/activate",
      "Activate an ID",
      "Enter the member's login id and an unused e-pin; the pin's package is given to that ID.",
      "Activate",
      {
          {"userid", "Login id", "text", true, "username"},
          {"pin", "E-pin", "text", false, "off"},
      },
      {{"userid", "userid"}},
      ActivateId,
  };
  return spec;
}

}  // namespace ludo::account::web
