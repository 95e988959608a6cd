/*
 * Checks the HTML layer without a server: escaping, a form rendered from submitted values, and the
 * headers, cookie and body of a finished page. Hostile input is looked for twice, once in its
 * escaped form, which must be there, and once raw, which must not.
 */
#include <gtest/gtest.h>

#include "server/account/crypto.h"
#include "server/account/web/form_page.h"
#include "server/account/web/html.h"
#include "server/account/web/join_page.h"
#include "server/account/web/page.h"

namespace ludo::account::web {
namespace {

TEST(Html, EscapesEveryCharacterThatEndsTextOrAnAttribute) {
  // An ampersand that already starts an entity is escaped again, so text must go through
  // HtmlEscape exactly once. Multi-byte UTF-8 passes unchanged.
  struct Case {
    std::string in, out;
  } cases[] = {
      {"plain text", "plain text"},
      {"<script>alert(1)</script>", "&lt;script&gt;alert(1)&lt;/script&gt;"},
      {"\" onfocus=\"x", "&quot; onfocus=&quot;x"},
      {"it's & more", "it&#39;s &amp; more"},
      {"&amp;", "&amp;amp;"},
      {"हिंदी ✓", "हिंदी ✓"},
  };
  for (const auto& c : cases) EXPECT_EQ(HtmlEscape(c.in), c.out) << c.in;
}

TEST(FormPage, EchoesEscapedValuesButNeverPasswords) {
  // Fields such as email have no value here, yet the loop at the end expects an input for each
  // field of the form.
  Fields values = {{"username", "<b>bold</b>"}, {"password", "secret-pw"}, {"confirm_password", "secret-pw"},
                   {"sponser_id", "\"><script>"}, {"firstname", "Ann"}};
  std::string html = RenderForm(JoinForm(), values, "tok\"en", "Sponsor <x> & co", true);
  EXPECT_NE(html.find("value=\"&lt;b&gt;bold&lt;/b&gt;\""), std::string::npos) << html;
  EXPECT_NE(html.find("value=\"&quot;&gt;&lt;script&gt;\""), std::string::npos) << html;
  EXPECT_NE(html.find("Sponsor &lt;x&gt; &amp; co"), std::string::npos) << html;
  EXPECT_NE(html.find("name=\"form_token\" value=\"tok&quot;en\""), std::string::npos) << html;
  // Both password fields hold the same text, so one search covers both.
  EXPECT_EQ(html.find("secret-pw"), std::string::npos) << html;
  EXPECT_EQ(html.find("<script"), std::string::npos) << html;
  EXPECT_EQ(html.find("<b>"), std::string::npos) << html;
  for (const auto& f : JoinForm().fields) {
    EXPECT_NE(html.find("name=\"" + std::string(f.name) + "\""), std::string::npos) << f.name;
  }
}

TEST(Page, AllowsOnlyItsOwnStyleAndForms) {
  ASSERT_TRUE(InitCrypto());
  auto res = HtmlPage(http::status::ok, "A <title>", "<p>x</p>", "0123456789abcdef0123456789abcdef", 60);
  EXPECT_EQ(res[http::field::content_type], "text/html; charset=utf-8");
  std::string csp(res["Content-Security-Policy"]);
  EXPECT_EQ(csp.rfind("default-src 'none'; style-src 'sha256-", 0), 0u) << csp;
  EXPECT_NE(csp.find("form-action 'self'"), std::string::npos) << csp;
  std::string cookie(res[http::field::set_cookie]);
  // The last argument of HtmlPage, 60, comes back as Max-Age.
  EXPECT_EQ(cookie, "ludo_form=0123456789abcdef0123456789abcdef; Path=/; Max-Age=60; HttpOnly; SameSite=Strict");
  EXPECT_NE(res.body().find("<title>A &lt;title&gt;</title>"), std::string::npos);
  EXPECT_EQ(res.body().find("<script"), std::string::npos);
  // The bare prefix matches http and https addresses alike.
  EXPECT_EQ(res.body().find("http"), std::string::npos) << "no address of another host";
}

}  // namespace
}  // namespace ludo::account::web
