// The browser pages over plain HTTP against the real server, on both stores: what a browser sends,
// byte for byte, including what a forger or a careless one would send.
#include <gtest/gtest.h>

#include <regex>

#include "server/account/http/form.h"
#include "server/account/tests/e2e/harness.h"

namespace ludo::account::e2e {
namespace {

using nlohmann::json;

// One showing of a page, as a browser keeps it: the answer, its cookie and the form's token.
struct Shown {
  HttpResult result;
  // Name and value only, without the attributes, so it can go straight into a Cookie header.
  std::string cookie;  // "ludo_form=..."
  // Empty when the answer holds no form_token input.
  std::string token;
};

// Runs each test once per store, on a new League that holds only the root member, so member counts
// start at 1.
class WebPagesHttp : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    league_ = std::make_unique<League>(GetParam());
    root_ = league_->CreateRoot("Root Member", "root-pass1");
  }
  League& L() { return *league_; }

  // A GET with no SecretKey, carrying `cookie` when given.
  Shown Show(const std::string& target, const std::string& cookie = {}) {
    std::vector<std::pair<std::string, std::string>> h;
    if (!cookie.empty()) h.emplace_back("Cookie", cookie);
    return Read(HttpCall(L().port(), "GET", target, h));
  }
  // A form post with no SecretKey.
  Shown Send(const std::string& path, const std::string& body, const std::string& cookie,
             const std::string& type = "application/x-www-form-urlencoded") {
    std::vector<std::pair<std::string, std::string>> h = {{"Content-Type", type}};
    if (!cookie.empty()) h.emplace_back("Cookie", cookie);
    return Read(HttpCall(L().port(), "POST", path, h, body));
  }
  static Shown Read(HttpResult r) {
    Shown s{r, {}, {}};
    // When there is no semicolon, find gives npos and substr keeps the whole header; an absent
    // cookie stays empty.
    s.cookie = r.set_cookie.substr(0, r.set_cookie.find(';'));
    std::smatch m;
    // Relies on the form writing value directly after name. The match points into r.body, so the
    // token is copied out before r goes away.
    if (std::regex_search(r.body, m, std::regex("name=\"form_token\" value=\"([^\"]+)\""))) s.token = m[1];
    return s;
  }
  // The registration form's body: `over` replaces or (with an empty value "-") drops fields.
  std::string JoinBody(const std::string& token, std::map<std::string, std::string> over = {}) {
    // The defaults make a complete form that registers under the root, so a test names only what
    // it changes.
    std::map<std::string, std::string> f = {{"form_token", token}, {"username", "web_member"}, {"password", "web-pass1"},
                                            {"confirm_password", "web-pass1"}, {"firstname", "Webb"},
                                            {"lastname", "Member"}, {"email", "w@example.invalid"},
                                            {"mobile", "9000000001"}, {"sponser_id", root_}};
    for (auto& [k, v] : over) {
      // A key outside the defaults is added, which is how the unknown-field case sends its avatar.
      // An empty string stays in the body as an empty field, which is refused differently from a
      // missing one: 422 rather than 400.
      if (v == "-") f.erase(k); else f[k] = v;
    }
    std::string body;
    // Encoding both sides lets a value hold any byte: the invalid "\xff" travels as a percent
    // escape and is rejected only after decoding.
    for (auto& [k, v] : f) body += (body.empty() ? "" : "&") + UrlEncode(k) + "=" + UrlEncode(v);
    return body;
  }
  std::int64_t Members() { return L().Count("SELECT COUNT(*) FROM members"); }

  std::unique_ptr<League> league_;
  std::string root_;
};

TEST_P(WebPagesHttp, JoinRegistersUnderTheSponsorOfTheLink) {
  Shown page = Show("/join?sponsor=" + root_);
  ASSERT_EQ(page.result.status, 200) << page.result.body;
  EXPECT_EQ(page.result.content_type, "text/html; charset=utf-8");
  // The query key is sponsor but the field it fills is sponser_id. The search also fixes the order
  // of the input's attributes.
  EXPECT_NE(page.result.body.find("name=\"sponser_id\" type=\"text\" autocomplete=\"off\" value=\"" + root_ + "\""),
            std::string::npos) << page.result.body;
  ASSERT_FALSE(page.token.empty());
  ASSERT_EQ(page.cookie.rfind("ludo_form=", 0), 0u) << page.result.set_cookie;

  Shown done = Send("/join", JoinBody(page.token), page.cookie);
  ASSERT_EQ(done.result.status, 200) << done.result.body;
  std::smatch m;
  ASSERT_TRUE(std::regex_search(done.result.body, m, std::regex("id=\"login-id\">([A-Z0-9]+)<")))
      << done.result.body;
  std::string id = m[1];
  std::string t = L().Login(root_, "root-pass1");
  // Reads the new member back through the API as the sponsor, so the test does not rest on what
  // the success page says.
  json direct = L().Get("/api/MyTeam/BindDirectMembers?userid=" + root_, t).Json()["m"];
  ASSERT_EQ(direct.size(), 1u) << direct.dump();
  EXPECT_EQ(direct[0]["user_id"], id);
  EXPECT_EQ(direct[0]["name"], "Webb Member");
  EXPECT_FALSE(L().Login(id, "web-pass1").empty());

  // The same form sent twice registers once.
  Shown again = Send("/join", JoinBody(page.token, {{"username", "web_member2"}}), page.cookie);
  // The second body has another user name, so the refusal cannot come from a name already taken;
  // the spent token causes it.
  EXPECT_EQ(again.result.status, 403);
  EXPECT_NE(again.result.body.find("sent already"), std::string::npos) << again.result.body;
  EXPECT_EQ(Members(), 2);
}

TEST_P(WebPagesHttp, BadFormsAnswerTheFormWithAMessageAndChangeNothing) {
  // Statuses follow the stage that refuses: 400 for a form that cannot be read or has the wrong
  // fields, 403 for the cookie or token, 422 for the league's rules. The forged token has the
  // right shape and a far-off expiry, so only its signature can fail. The last two members have
  // defaults, so most rows leave them out.
  struct Case {
    const char* what;
    std::map<std::string, std::string> over;
    int status;
    // A part of the page as sent, hence the apostrophe written as an entity in the cookie message.
    const char* message;
    bool no_cookie = false;
    const char* type = "application/x-www-form-urlencoded";
  } cases[] = {
      {"forged token", {{"form_token", std::string(32, 'a') + "-9999999999-" + std::string(64, 'b')}}, 403,
       "security token is not valid"},
      {"no token", {{"form_token", "-"}}, 400, "Missing form field form_token"},
      {"no cookie", {}, 403, "did not send back this page&#39;s cookie", true},
      {"missing field", {{"email", "-"}}, 400, "Missing form field email"},
      {"unknown field", {{"avatar", "3"}}, 400, "Unknown form field avatar"},
      {"not UTF-8", {{"firstname", "\xff"}}, 400, "The form could not be read"},
      {"passwords differ", {{"confirm_password", "Web-pass1"}}, 422, "The password and its confirmation differ"},
      {"short user name", {{"username", "abcd"}}, 422, "Username should have at least 5 characters"},
      {"short password", {{"password", "abc"}, {"confirm_password", "abc"}}, 422, "Password should have at least"},
      {"no first name", {{"firstname", ""}}, 422, "Enter your first name"},
      {"unknown sponsor", {{"sponser_id", "LD999999"}}, 422, "Sponsor id LD999999 is not a member of the league"},
      {"multipart", {}, 400, "application/x-www-form-urlencoded", false, "multipart/form-data; boundary=x"},
  };
  for (const auto& c : cases) {
    // Each case needs its own page: a case that ends in 422 has already spent its token, and
    // reusing it would turn the next 422 into a 403.
    Shown page = Show("/join?sponsor=" + root_);
    Shown r = Send("/join", JoinBody(page.token, c.over), c.no_cookie ? "" : page.cookie, c.type);
    EXPECT_EQ(r.result.status, c.status) << c.what << ": " << r.result.body;
    EXPECT_EQ(r.result.content_type, "text/html; charset=utf-8") << c.what;
    EXPECT_NE(r.result.body.find(c.message), std::string::npos) << c.what << ": " << r.result.body;
    EXPECT_NE(r.result.body.find("<form method=\"post\" action=\"/join\""), std::string::npos) << c.what;
    EXPECT_FALSE(r.token.empty()) << c.what << ": the form comes back with a fresh token";
  }
  // A token of the other page, or of another browser, is no token for this one.
  Shown activate = Show("/activate");
  Shown join = Show("/join");
  // Here token and cookie belong together but the token was issued for /activate. In the next call
  // the token is for /join but the cookie carries the other browser's id, since each Show without
  // a cookie gets a new one.
  EXPECT_EQ(Send("/join", JoinBody(activate.token), activate.cookie).result.status, 403);
  EXPECT_EQ(Send("/join", JoinBody(join.token), activate.cookie).result.status, 403);
  // Only the root: none of the posts above registered anyone.
  EXPECT_EQ(Members(), 1);
  // The form still works after all that.
  Shown page = Show("/join", join.cookie);
  EXPECT_EQ(page.cookie, join.cookie) << "a browser keeps its id";
  EXPECT_EQ(Send("/join", JoinBody(page.token), page.cookie).result.status, 200);
  EXPECT_EQ(Members(), 2);
}

TEST_P(WebPagesHttp, EverythingEchoedIsEscaped) {
  // Decodes to a quote and a bracket followed by a script element, which would close the value
  // attribute if echoed raw.
  Shown page = Show("/join?sponsor=%22%3E%3Cscript%3Ealert(1)%3C%2Fscript%3E");
  EXPECT_EQ(page.result.status, 200);
  EXPECT_EQ(page.result.body.find("<script"), std::string::npos) << page.result.body;
  EXPECT_NE(page.result.body.find("value=\"&quot;&gt;&lt;script&gt;alert(1)&lt;/script&gt;\""), std::string::npos);

  Shown r = Send("/join", JoinBody(page.token, {{"username", "<img src=x onerror=alert(1)>"},
                                                {"sponser_id", "<b>LD1</b>"}, {"lastname", "O'Brien & \"Sons\""}}),
                 page.cookie);
  // The user name is long enough to pass, so the refusal comes from the unknown sponsor id.
  EXPECT_EQ(r.result.status, 422);
  EXPECT_EQ(r.result.body.find("<img"), std::string::npos) << r.result.body;
  EXPECT_EQ(r.result.body.find("<b>"), std::string::npos) << r.result.body;
  // The refusal message quotes the sponsor id, so messages need escaping as much as field values
  // do.
  EXPECT_NE(r.result.body.find("Sponsor id &lt;b&gt;LD1&lt;/b&gt; is not a member"), std::string::npos) << r.result.body;
  EXPECT_NE(r.result.body.find("value=\"O&#39;Brien &amp; &quot;Sons&quot;\""), std::string::npos) << r.result.body;
  EXPECT_EQ(r.result.body.find("web-pass1"), std::string::npos) << "passwords are never echoed";

  // A name with markup registers as text and is shown as text.
  Shown ok = Send("/join", JoinBody(r.token, {{"firstname", "<i>Ann</i>"}}), page.cookie);
  // r.token came with the refused answer and is bound to the same browser id, so it goes with the
  // first page's cookie.
  ASSERT_EQ(ok.result.status, 200) << ok.result.body;
  EXPECT_NE(ok.result.body.find("Welcome to the league, &lt;i&gt;Ann&lt;/i&gt;"), std::string::npos) << ok.result.body;

  Shown bad_query = Show("/join?sponsor=a&utm=b");
  // One unknown key refuses the whole query, even beside a valid sponsor key.
  EXPECT_EQ(bad_query.result.status, 400);
  EXPECT_NE(bad_query.result.body.find("Unknown query key utm"), std::string::npos);
  EXPECT_EQ(Show("/join?sponsor=%ZZ").result.status, 400);
  // Sent without cookie, content type or body: the method is refused before those are checked.
  auto put = HttpCall(L().port(), "PUT", "/join", {});
  EXPECT_EQ(put.status, 405);
}

TEST_P(WebPagesHttp, AnyUnusedPinActivatesAnId) {
  // Both members sit directly under the root, which is why the root earns income when one of them
  // is activated.
  std::string a = L().Register(root_, "memberA", "member-pass1");
  std::string b = L().Register(root_, "memberB", "member-pass1");
  // The pins belong to the root; the page takes them for other members' IDs.
  auto pins = L().Admin({"transfer-pins", "--to", root_, "--plan", "2", "--count", "2"});
  ASSERT_EQ(pins.exit_code, 0) << pins.err;
  // Two pins were asked for; the first line of the output is the one used here.
  std::string pin = pins.out.substr(0, pins.out.find('\n'));
  // Gives b a pin of its own, without which the empty-pin case below would prove nothing.
  ASSERT_EQ(L().Admin({"transfer-pins", "--to", b, "--plan", "1", "--count", "1"}).exit_code, 0);

  // Reads the flag from the store itself, so the checks do not depend on the page's wording.
  auto active = [&](const std::string& id) {
    return L().Count("SELECT active FROM members WHERE login_id = '" + id + "'");
  };
  struct Case {
    std::string userid, pin;
    int status;
    std::string message;
  } refusals[] = {
      {"", pin, 422, "Enter the login id"},
      {b, "", 422, "Enter an unused e-pin"},  // never the member's own pin by default
      {"LD999999", pin, 422, "no member LD999999"},
      {a, "NOSUCHPIN123", 422, "pin NOSUCHPIN123 is unknown or already used"},
      {a, "<script>", 422, "pin &lt;script&gt; is unknown"},
  };
  for (const auto& c : refusals) {
    // A new token each time, because a refusal by the league spends the one sent.
    Shown page = Show("/activate");
    Shown r = Send("/activate", "form_token=" + UrlEncode(page.token) + "&userid=" + UrlEncode(c.userid) +
                                    "&pin=" + UrlEncode(c.pin), page.cookie);
    EXPECT_EQ(r.result.status, c.status) << c.userid << " " << c.pin << ": " << r.result.body;
    EXPECT_NE(r.result.body.find(c.message), std::string::npos) << r.result.body;
  }
  EXPECT_EQ(active(a), 0);
  EXPECT_EQ(active(b), 0);
  // Covers the root's two pins and the one given to b: a refused activation must not use up a pin.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM pins WHERE used_by IS NOT NULL"), 0);

  Shown page = Show("/activate?userid=" + a);
  EXPECT_NE(page.result.body.find("value=\"" + a + "\""), std::string::npos);
  Shown done = Send("/activate", "form_token=" + UrlEncode(page.token) + "&userid=" + a + "&pin=" + pin, page.cookie);
  ASSERT_EQ(done.result.status, 200) << done.result.body;
  EXPECT_NE(done.result.body.find(a + " activated with Silver"), std::string::npos) << done.result.body;
  EXPECT_EQ(active(a), 1);
  // The sponsor earned its level income; the pin is spent.
  std::string t = L().Login(root_, "root-pass1");
  // Compared as text, so the two decimals are part of what is checked.
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + root_, t).Json()["income"]["LevelIncome"], "250.00");
  // A fresh token and another member leave the spent pin as the only reason for the 422.
  Shown again = Show("/activate");
  Shown spent = Send("/activate", "form_token=" + UrlEncode(again.token) + "&userid=" + b + "&pin=" + pin, again.cookie);
  EXPECT_EQ(spent.result.status, 422);
  EXPECT_NE(spent.result.body.find("is unknown or already used"), std::string::npos);
  EXPECT_EQ(active(b), 0);
}

// GoogleTest puts the returned name into the test's name, so it must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Stores, WebPagesHttp, ::testing::Values(Backend::kSqlite, Backend::kPostgres),
                         [](const auto& info) { return BackendName(info.param); });

}  // namespace
}  // namespace ludo::account::e2e
