/*
 * Describes the registration form and carries out its submission. JoinForm hands out the
 * description, whose submit function is Join; that compares the passwords, registers through the
 * league and, on success, builds a welcome page from the Registered result, with a link that opens
 * the activation form with the new id filled in.
 */
#include "server/account/web/join_page.h"

#include "server/account/web/html.h"

namespace ludo::account::web {
namespace {

Submission Join(League& league, const Fields& f) {
  // Returns a copy of the value and expects the key to exist. Keys must match the names in
  // JoinForm letter for letter, "sponser_id" included.
  auto v = [&](const char* key) { return f.find(key)->second; };
  // Compared before the league is called, so a mistyped password registers nobody.
  if (v("password") != v("confirm_password")) return {false, "The password and its confirmation differ", {}};
  // Filled by position, so the order must follow the members of RegisterInput.
  RegisterInput in{v("username"), v("sponser_id"), v("firstname"), v("lastname"), v("password"), v("email"), v("mobile")};
  Registered r;
  Outcome o = league.Register(in, &r);
  if (!o.ok) return {false, o.message, {}};
  // Escaped once for both uses, as element text and inside the link's attribute.
  std::string id = HtmlEscape(r.login_id);
  std::string html = "<h1>Welcome to the league, " + HtmlEscape(r.firstname) + "</h1>\n" +
                     "<p id=\"message\" class=\"message ok\">" + HtmlEscape(o.message) + "</p>\n" +
                     "<p>Your login id is <strong id=\"login-id\">" + id + "</strong>. Log in to the app with it "
                     "and your password.</p>\n" +
                     "<p><a id=\"activate\" href=\"/activate?userid=" + id + "\">Activate your ID with a pin</a></p>\n";
  return {true, o.message, html};
}

}  // namespace

const FormSpec& JoinForm() {
  // Neither password field is echoed, so both must be typed again after a refusal. The query key
  // "sponsor" fills the field "sponser_id".
  static const FormSpec spec{
      "/join",
      "Join the Ludo League",
      "Register under your sponsor. Your login id is shown when you have joined.",
      "Join",
      {
          {"sponser_id", "Sponsor id", "text", true, "off"},
          {"username", "User name", "text", true, "username"},
          {"password", "Password", "password", false, "new-password"},
          {"confirm_password", "Password again", "password", false, "new-password"},
          {"firstname", "First name", "text", true, "given-name"},
          {"lastname", "Last name", "text", true, "family-name"},
          {"email", "E-mail", "text", true, "email"},
          {"mobile", "Mobile", "tel", true, "tel"},
      },
      {{"sponsor", "sponser_id"}},
      Join,
  };
  return spec;
}

}  // namespace ludo::account::web
