// Every endpoint of the account server, end to end over loopback HTTP against the real programs,
// run once per store backend (the instantiations are in sqlite_main.cpp and postgres_main.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <fstream>
#include <set>
#include <thread>

#include "common/ticket.h"
#include "server/account/http/form.h"
#include "server/account/league.h"
#include "server/account/tests/e2e/account_e2e.h"

namespace ludo::account::e2e {

using nlohmann::json;

// GoogleTest calls this before each test body, so every test gets its own league and root member,
// on the store backend that GetParam() names. ExtraSettings() is virtual and is called here, when
// the derived fixture is complete; from the base constructor the base version would run. An
// override replaces the whole map: AccountE2EThrottle, for example, does not carry
// document_max_bytes.
void AccountE2E::SetUp() {
  league_ = std::make_unique<League>(GetParam(), ExtraSettings());
  // The root has to exist before the first Member() call, because every registration needs a
  // sponsor. It also counts in the member totals that the tests compare.
  root_ = league_->CreateRoot("Root Member", kRootPassword);
}

// Returns a value, so it can only use EXPECT: a fatal ASSERT needs a void function. After a failed
// registration the test therefore goes on with an empty id, and later checks may fail for that
// reason alone.
std::string AccountE2E::Member(const std::string& sponsor, const std::string& name) {
  std::string id = L().Register(sponsor, name, kPassword);
  EXPECT_FALSE(id.empty()) << "registration of " << name << " under " << sponsor;
  return id;
}

// Activation spends a pin, so one is handed over first and then used. It also pays level income to
// the members above: plan 3 gives the direct sponsor 500.00, which is how the tests below fill a
// wallet. A failing ASSERT returns from this helper only, and the calling test continues.
void AccountE2E::Activate(const std::string& id, int plan) {
  auto t = L().Admin({"transfer-pins", "--to", id, "--plan", std::to_string(plan), "--count", "1"});
  ASSERT_EQ(t.exit_code, 0) << t.err;
  // Without --pin the tool uses a pin the member already holds. AdminToolVerbs shows it fail for a
  // member who holds none, so the transfer above must come first.
  auto a = L().Admin({"activate", "--member", id});
  ASSERT_EQ(a.exit_code, 0) << a.err;
}

// The member is named in the query and the details go in the body, where "A+Holder" is the form
// encoding of "A Holder". A refused value also answers 200, so the status check alone does not
// prove that the details were stored; a caller who cares reads "success" from the returned body.
std::string AccountE2E::SetBank(const std::string& id, const std::string& token) {
  auto r = L().PostForm("/api/User/UpdateBankDetails?userid=" + id,
                        "AccountNumber=123456789&HolderName=A+Holder&IFSC=ABCD0123456&BankName=Bank&BranchName=Main", token);
  EXPECT_EQ(r.status, 200) << r.body;
  return r.body;
}

namespace {

// Checks presence and type, not completeness: members outside the list pass, so tests that fix the
// full set compare size() as well. The contains() check has to stop the function, since operator[]
// on a const json object must not be given a missing key.
void ExpectAllStrings(const json& object, const std::vector<std::string>& members) {
  ASSERT_TRUE(object.is_object()) << object.dump();
  for (const auto& m : members) {
    ASSERT_TRUE(object.contains(m)) << "missing " << m << " in " << object.dump();
    EXPECT_TRUE(object[m].is_string()) << m << " is not a text in " << object.dump();
  }
}

// Turns an amount text into hundredths, to compare in whole numbers: "250.00" gives 250 * 100 + 0
// = 25000. The text must be non-negative and have exactly two digits after the point, because the
// part behind it is added as it stands.
std::int64_t Paise(const json& text) {
  std::string s = text.get<std::string>();
  auto dot = s.find('.');
  return std::stoll(s.substr(0, dot)) * 100 + std::stoll(s.substr(dot + 1));
}

}  // namespace

// L().Get sends the right secret by itself, so the refused calls go through HttpCall, which takes
// an explicit list of headers. "/nowhere" is in the loop on purpose: without the secret it answers
// 401, and 404 only with it, so the secret is checked before the path is looked up.
TEST_P(AccountE2E, SecretHeaderIsCheckedOnEveryPath) {
  EXPECT_EQ(L().Get("/health").status, 200);
  EXPECT_EQ(L().Get("/health").Json()["status"], "ok");
  for (std::string path : {"/health", "/api/AccountAPI?userid=x&password=y", "/api/Dashboard/Details?userid=x", "/nowhere"}) {
    EXPECT_EQ(HttpCall(L().port(), "GET", path, {}).status, 401) << path;
    EXPECT_EQ(HttpCall(L().port(), "GET", path, {{"SecretKey", "QWERTYUIOPASDFGHJKLZXCVBNM13"}}).status, 401) << path;
    EXPECT_EQ(HttpCall(L().port(), "GET", path, {{"SecretKey", "QWERTY"}}).status, 401) << path;
    EXPECT_EQ(HttpCall(L().port(), "GET", path, {{"SecretKey", ""}}).status, 401) << path;
  }
  EXPECT_EQ(L().Get("/nowhere").status, 404);
  EXPECT_EQ(L().Get("/api/AccountAPI/Nothing").status, 404);
  // The login path exists but takes POST, so a GET is told 405 and not 404, even with the secret
  // in place.
  EXPECT_EQ(L().Get("/api/AccountAPI?userid=" + root_ + "&password=x").status, 405);
}

// Covers the answers a client parses, types included, then the refusals. The user name typed at
// registration is not the login id: the server assigns that and returns it as Data.userid, and the
// login below has to use it.
TEST_P(AccountE2E, RegistrationAndLoginAnswerTheClientShapes) {
  auto r = L().Post("/api/AccountAPI/User_Register?username=alice&sponser_id=" + root_ +
                    "&firstname=Alice&lastname=Smith&password=alicepw1&email=a@example.invalid&mobile=900");
  ASSERT_EQ(r.status, 200) << r.body;
  json j = r.Json();
  EXPECT_EQ(j["success"], "true");
  EXPECT_TRUE(j["message"].is_string());
  ASSERT_TRUE(j["Data"].is_object());
  ExpectAllStrings(j["Data"], {"uid", "userid", "firstname", "email"});
  EXPECT_TRUE(j["Data"]["amount"].is_number());
  EXPECT_TRUE(j["Data"]["IsActive"].is_boolean());
  EXPECT_TRUE(j["Data"]["IsSponser"].is_boolean());
  EXPECT_EQ(j["Data"]["firstname"], "Alice");
  std::string id = j["Data"]["userid"];
  EXPECT_NE(id, root_);

  // The automatic login uses the assigned id and the typed password.
  auto login = L().Post("/api/AccountAPI?userid=" + id + "&password=alicepw1");
  ASSERT_EQ(login.status, 200);
  json lj = login.Json();
  EXPECT_EQ(lj["success"], "true");
  EXPECT_TRUE(lj["message"].is_string());
  ASSERT_TRUE(lj["token"].is_string());
  EXPECT_EQ(lj["token"].get<std::string>().size(), 64u);

  // A failed login is still HTTP 200. The difference lies in "success", which is a text and not a
  // boolean, and in the absence of a token, so checking the status alone would miss it.
  auto wrong = L().Post("/api/AccountAPI?userid=" + id + "&password=alicepw2");
  ASSERT_EQ(wrong.status, 200);
  EXPECT_EQ(wrong.Json()["success"], "false");
  EXPECT_FALSE(wrong.Json()["message"].get<std::string>().empty());
  EXPECT_FALSE(wrong.Json().contains("token"));
  auto unknown = L().Post("/api/AccountAPI?userid=LD999999&password=alicepw1");
  EXPECT_EQ(unknown.Json()["success"], "false");
  // Both failures must read the same. If an unknown id had its own message, the answer would tell
  // which login ids exist.
  EXPECT_EQ(unknown.Json()["message"], wrong.Json()["message"]);

  // User names of four characters are refused, five pass; the sponsor must be a member.
  auto four = L().Post("/api/AccountAPI/User_Register?username=abcd&sponser_id=" + root_ +
                       "&firstname=A&lastname=&password=pw123456&email=&mobile=");
  EXPECT_EQ(four.Json()["success"], "false");
  EXPECT_FALSE(L().Register(root_, "abcde", "pw123456").empty());
  auto nosponsor = L().Post("/api/AccountAPI/User_Register?username=abcdef&sponser_id=LD999999"
                            "&firstname=A&lastname=&password=pw123456&email=&mobile=");
  EXPECT_EQ(nosponsor.status, 200);
  EXPECT_EQ(nosponsor.Json()["success"], "false");
  // The three are the root, alice and abcde; the two refused registrations left no row.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 3);

  // Only an argon2id hash is stored.
  std::string hash;
  // The store is read directly, past the HTTP interface, because the test is about what is kept in
  // the table. rows.at(0) throws if the member is missing, so a lost registration cannot pass as
  // an empty hash.
  L().store().Run(TxKind::kRead, [&](Tx& tx) {
    hash = tx.Exec("SELECT password_hash FROM members WHERE login_id = $1", {id}).rows.at(0).Text(0);
  });
  // rfind(prefix, 0) can match at index 0 only, so comparing it with 0 is a "starts with" test.
  // The suite uses the same form for content types and for answers that begin with "Sorry".
  EXPECT_EQ(hash.rfind("$argon2id$", 0), 0u);
  EXPECT_EQ(hash.find("alicepw1"), std::string::npos);
}

// A token is good for one member only. The calls try no token, another member's valid token, an
// invented one and the right one with a character added, all of which must give 401, before the
// exact token is accepted.
TEST_P(AccountE2E, MemberPathsNeedTheSameMembersToken) {
  std::string a = Member(root_, "memberA"), b = Member(root_, "memberB");
  std::string ta = L().Login(a, kPassword), tb = L().Login(b, kPassword);
  ASSERT_FALSE(ta.empty());
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a).status, 401);
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, tb).status, 401);
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, "0000").status, 401);
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, ta + "0").status, 401);
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, ta).status, 200);
  // The token is the right one but comes under the Basic scheme. The headers are written out by
  // hand to send that scheme with it, and the server must not take the token from it.
  EXPECT_EQ(HttpCall(L().port(), "GET", "/api/Dashboard/Details?userid=" + a,
                     {{"SecretKey", League::kSecret}, {"Authorization", "Basic " + ta}}).status, 401);
  // Form paths check the member named in the body, the help desk under "uid".
  EXPECT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=500", tb).status, 401);
  EXPECT_EQ(L().PostForm("/api/HelpDesk/HelpDeskPost", "query=hi&file_name=&uid=" + a, tb).status, 401);
  EXPECT_EQ(L().Post("/api/AccountAPI/Game_Begin?username=" + a, tb).status, 401);
  // This form names no member at all, so the session is the only thing that can say whose wallet
  // pays; without a token the call has to fail.
  EXPECT_EQ(L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=1&planid=1").status, 401);
  // The refused posts above must also have had no effect: a 401 sent after the row was written
  // would be caught here.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM tickets"), 0);
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games"), 0);

  // Tokens expire with the session lifetime. (A session the server has checked already is trusted
  // from memory for session_cache_seconds; this one is new to it.)
  std::string fresh = L().Login(a, kPassword);
  // Ends every session at once, with no WHERE clause. The check below must use a token that has
  // made no request yet, since one the server knows may still be answered from memory; ta was used
  // above and would not do.
  L().store().Run(TxKind::kWrite, [&](Tx& tx) { tx.Exec("UPDATE sessions SET expires_at = 0"); });
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, fresh).status, 401);
  // Only a digest of the token is stored.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM sessions WHERE token_hash = '" + ta + "'"), 0);
}

TEST_P(AccountE2E, DashboardHasSixteenTexts) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  auto r = L().Get("/api/Dashboard/Details?userid=" + a, t);
  ASSERT_EQ(r.status, 200);
  json income = r.Json()["income"];
  ExpectAllStrings(income, {"LevelIncome", "WithdrawIncome", "NetIncome", "TotalIncome", "TotalTeam", "TotalDirect",
                            "hreferral", "UserID", "Username", "Email", "Mobile", "DOJ", "PackageName", "PackageAmount",
                            "DateofActivate", "IDType"});
  // ExpectAllStrings lets extra members through, so the size is what makes the set exactly these
  // sixteen.
  EXPECT_EQ(income.size(), 16u);
  EXPECT_EQ(income["UserID"], a);
  EXPECT_EQ(income["Username"], "memberA");
  EXPECT_EQ(income["hreferral"], "https://league.invalid/join?sponsor=" + a);
  // Only the beginning is compared, so a charset parameter after the media type does not matter.
  EXPECT_EQ(r.content_type.rfind("application/json", 0), 0u);
}

TEST_P(AccountE2E, ProfileReadAndUpdate) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  auto r = L().Get("/api/User/UserDetails?userid=" + a, t);
  ASSERT_EQ(r.status, 200);
  json list = r.Json();
  ASSERT_TRUE(list.is_array());
  ASSERT_EQ(list.size(), 1u);
  ExpectAllStrings(list[0], {"user_id", "sponser_id", "packagename", "packageamount", "email", "aadharno", "name", "dob",
                             "panno", "address", "cityname", "districtname", "statename", "pincode", "userimg", "mobile"});
  EXPECT_EQ(list[0]["sponser_id"], root_);

  // Text with both kinds of quote, a semicolon and an SQL comment mark has to come back unchanged.
  // FormValue escapes it for the form; in the store it must be handled as data. The member count
  // further down would notice a dropped table.
  std::string tricky = "O'Brien\"; DROP TABLE members; --";
  // The address holds "+", "/" and "=", which mean something else in a form body when left
  // unescaped, and the state has a letter outside ASCII. A field decoded twice or not at all would
  // read back differently.
  std::string form = "email=new%40example.invalid&aadharno=1234&mobile=98765&name=" + FormValue(tricky) +
                     "&dob=2000-01-01&panno=ABCDE1234F&address=" + FormValue("1 Road + Lane / 2=3") +
                     "&cityname=City&districtname=District&statename=" + FormValue("Tamil Nādu") +
                     "&pincode=600001&profileImg=";
  auto u = L().PostForm("/api/User/UpdateUserDetails?userid=" + a, form, t);
  ASSERT_EQ(u.status, 200) << u.body;
  EXPECT_EQ(u.Json()["success"], "true");
  json p = L().Get("/api/User/UserDetails?userid=" + a, t).Json()[0];
  EXPECT_EQ(p["name"], tricky);
  EXPECT_EQ(p["address"], "1 Road + Lane / 2=3");
  EXPECT_EQ(p["statename"], "Tamil Nādu");
  EXPECT_EQ(p["email"], "new@example.invalid");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), 2);

  // A missing field, an unknown field or a stray query key is a malformed request.
  EXPECT_EQ(L().PostForm("/api/User/UpdateUserDetails?userid=" + a, "email=x", t).status, 400);
  EXPECT_EQ(L().PostForm("/api/User/UpdateUserDetails?userid=" + a, form + "&extra=1", t).status, 400);
  EXPECT_EQ(L().PostForm("/api/User/UpdateUserDetails?userid=" + a + "&x=1", form, t).status, 400);
  // The profile is read once more because a refused update must not be applied in part.
  EXPECT_EQ(L().Get("/api/User/UserDetails?userid=" + a, t).Json()[0]["name"], tricky);
}

// Shows the two ways an update fails. A complete form with an unacceptable IFSC is answered 200
// with "success" false, while a form that lacks fields is a malformed request and gets 400.
// Neither may store anything.
TEST_P(AccountE2E, BankDetailsReadAndUpdate) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  // Before the first update the member has no row in bank_details, yet the answer still holds all
  // five members as texts. A client can read them without testing for absence.
  json empty = L().Get("/api/User/bank_details?userid=" + a, t).Json();
  ExpectAllStrings(empty, {"AccountNumber", "HolderName", "IFSC", "BankName", "BranchName"});
  EXPECT_EQ(empty["IFSC"], "");
  auto bad = L().PostForm("/api/User/UpdateBankDetails?userid=" + a,
                          "AccountNumber=123456789&HolderName=H&IFSC=bad&BankName=B&BranchName=C", t);
  EXPECT_EQ(bad.status, 200);
  EXPECT_EQ(bad.Json()["success"], "false");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM bank_details"), 0);
  EXPECT_EQ(json::parse(SetBank(a, t))["success"], "true");
  json b = L().Get("/api/User/bank_details?userid=" + a, t).Json();
  EXPECT_EQ(b["AccountNumber"], "123456789");
  EXPECT_EQ(b["HolderName"], "A Holder");
  EXPECT_EQ(b["IFSC"], "ABCD0123456");
  EXPECT_EQ(L().PostForm("/api/User/UpdateBankDetails?userid=" + a, "AccountNumber=1", t).status, 400);
}

// The userid parameter may hold the login id, the internal id or nothing, and the test takes each
// form in turn. The password moves from kPassword to newpass1 to newpass2, so the order of the
// calls matters: each one needs the password that the last accepted change left.
TEST_P(AccountE2E, PasswordChangeByLoginIdOrInternalId) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword), other = L().Login(a, kPassword);
  std::string uid;
  // The internal id is the key of the members row, a different value from the login id that
  // Member() returns.
  L().store().Run(TxKind::kRead, [&](Tx& tx) {
    uid = tx.Exec("SELECT id FROM members WHERE login_id = $1", {a}).rows.at(0).Text(0);
  });
  // Refusals on this path are plain text with status 200, so the leading "Sorry" is what marks
  // them.
  auto wrong = L().Post("/api/AccountAPI/Update_Password?userid=" + a + "&oldpassword=nope&password=newpass1", t);
  EXPECT_EQ(wrong.status, 200);
  EXPECT_EQ(wrong.body.rfind("Sorry", 0), 0u) << wrong.body;
  // The other session is used first, so the server knows it (and may keep it in memory).
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, other).status, 200);
  auto ok = L().Post("/api/AccountAPI/Update_Password?userid=" + uid + "&oldpassword=" + kPassword + "&password=newpass1", t);
  EXPECT_EQ(ok.status, 200);
  EXPECT_EQ(ok.content_type.rfind("text/plain", 0), 0u);
  EXPECT_EQ(ok.body.find("Sorry"), std::string::npos) << ok.body;
  // Login() returns an empty token on failure. Trying the old password and then the new one shows
  // that it was replaced and not merely added to.
  EXPECT_TRUE(L().Login(a, kPassword).empty());
  EXPECT_FALSE(L().Login(a, "newpass1").empty());
  // The session that changed it stays; the member's other sessions end.
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, t).status, 200);
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, other).status, 401);
  // The token is valid, but the id names the root member: a session may change the password of its
  // own member only, whatever old password is sent.
  EXPECT_EQ(L().Post("/api/AccountAPI/Update_Password?userid=" + root_ + "&oldpassword=x&password=y", t).status, 401);
  // The bank screen sends an id that a plain login leaves empty: the session names the member.
  auto refused = L().Post("/api/AccountAPI/Update_Password?userid=&oldpassword=nope&password=newpass2", t);
  EXPECT_EQ(refused.status, 200);
  EXPECT_EQ(refused.body, "Sorry, the old password is wrong");
  auto by_session = L().Post("/api/AccountAPI/Update_Password?userid=&oldpassword=newpass1&password=newpass2", t);
  EXPECT_EQ(by_session.status, 200);
  EXPECT_EQ(by_session.body, "Password changed successfully");
  EXPECT_FALSE(L().Login(a, "newpass2").empty());
  // With an empty id and no token nothing names a member, so the answer is 401 even though the old
  // password is right.
  EXPECT_EQ(L().Post("/api/AccountAPI/Update_Password?userid=&oldpassword=newpass2&password=newpass3").status, 401);
}

// A single activation at the bottom of a line of eleven members shows the whole payout. The
// members above the activated one are never activated themselves and are paid all the same, so the
// income does not depend on their own plan.
TEST_P(AccountE2E, LevelIncomeUpTenLevels) {
  // root <- m1 <- m2 <- ... <- m11; activating m11 pays m10 .. m1 (levels 1..10), not the root.
  std::vector<std::string> chain{root_};
  // Each member is sponsored by the one registered just before. The vector ends up with 12
  // entries: the root at index 0 and m11 at index 11.
  for (int i = 1; i <= 11; ++i) chain.push_back(Member(chain.back(), "chain" + std::to_string(i)));
  Activate(chain.back(), 2);  // Silver, 2500.00
  // Rates are in hundredths of a percent, one for each level. For level 1, 250000 * 1000 / 10000 =
  // 25000, which is 250.00; for level 10, 250000 * 50 / 10000 = 1250, which is 12.50.
  const std::int64_t rates[] = {1000, 500, 300, 200, 100, 100, 50, 50, 50, 50};
  for (int level = 1; level <= 10; ++level) {
    // Counts upwards from the activated member: with 12 entries, level 1 is index 10 (m10) and
    // level 10 is index 1 (m1).
    const std::string& up = chain[chain.size() - 1 - level];
    std::string t = L().Login(up, kPassword);
    json m = L().Get("/api/MyTeam/LevelIncome?userid=" + up, t).Json()["m"];
    ASSERT_EQ(m.size(), 1u) << up;
    ExpectAllStrings(m[0], {"userID", "name", "income", "level", "fromId", "fromName", "edate"});
    EXPECT_EQ(Paise(m[0]["income"]), 250000 * rates[level - 1] / 10000) << "level " << level;
    EXPECT_EQ(m[0]["level"], std::to_string(level));
    EXPECT_EQ(m[0]["fromId"], chain.back());
    json d = L().Get("/api/Dashboard/Details?userid=" + up, t).Json()["income"];
    // The dashboard must agree with the list. With one payment and no withdrawal, level income and
    // net income are the same amount.
    EXPECT_EQ(d["LevelIncome"], m[0]["income"]);
    EXPECT_EQ(d["NetIncome"], m[0]["income"]);
  }
  std::string tr = L().Login(root_, kRootPassword);
  // The root is eleven levels above m11, one beyond the last paid level, so its list has to be
  // empty.
  EXPECT_TRUE(L().Get("/api/MyTeam/LevelIncome?userid=" + root_, tr).Json()["m"].empty());
  json counts = L().Get("/api/MyTeam/LevelCountList?userid=" + root_, tr).Json()["m"];
  ASSERT_EQ(counts.size(), 1u);
  ExpectAllStrings(counts[0], {"uid", "Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Level7", "Level8",
                               "Level9", "Level10"});
  for (int level = 1; level <= 10; ++level) EXPECT_EQ(counts[0]["Level" + std::to_string(level)], "1");
  json dash = L().Get("/api/Dashboard/Details?userid=" + root_, tr).Json()["income"];
  // Eleven members stand below the root but the total is 10, because the team is counted down to
  // level 10, as the income is.
  EXPECT_EQ(dash["TotalTeam"], "10");
  EXPECT_EQ(dash["TotalDirect"], "1");
}

// Follows one wallet from income to a paid withdrawal. Refusals come back as 200 with a text that
// begins with "Sorry", while an accepted request answers with the new balance as JSON.
TEST_P(AccountE2E, WalletAndWithdrawal) {
  std::string a = Member(root_, "memberA");
  std::string b = Member(a, "memberB");
  Activate(b, 3);  // Gold 5000.00: a earns 500.00
  std::string t = L().Login(a, kPassword);
  json w = L().Get("/api/BankTransferDetails/getwalletbalance?userid=" + a, t).Json()["balance"];
  ExpectAllStrings(w, {"userID", "requestAmt", "TDS", "adminCharge", "withdrawAmt", "type", "date", "status", "paidDate",
                       "paidAmt", "totalIncome", "totalWithdraw", "netIncome", "otp", "hdnotp", "fname", "shoppingcharge",
                       "othercharge", "remark", "requestdate", "UserID", "Name", "AcHolderName", "BankName", "AccNo",
                       "Status", "ActiveDate", "InactiveDate", "branch", "ifsc"});
  EXPECT_EQ(w.size(), 30u);
  EXPECT_EQ(w["netIncome"], "500.00");
  EXPECT_EQ(w["totalIncome"], "500.00");

  // 300 is within the balance of 500.00, and the same amount is accepted further down once bank
  // details are stored. The missing details are therefore the only cause of this refusal.
  auto nobank = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=300", t);
  EXPECT_EQ(nobank.status, 200);
  EXPECT_EQ(nobank.body.rfind("Sorry", 0), 0u) << nobank.body;
  SetBank(a, t);
  // 100 is covered by the balance as well, so this refusal comes from a lower limit on the amount.
  // Other tests withdraw 200 with success, which puts the limit above 100 and at most at 200.
  auto small = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=100", t);
  EXPECT_EQ(small.body.rfind("Sorry", 0), 0u) << small.body;
  // One above the balance of 500.00. RejectedWithdrawalIsRefunded withdraws exactly 500, so the
  // balance itself is still allowed.
  auto big = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=501", t);
  EXPECT_EQ(big.body.rfind("Sorry", 0), 0u) << big.body;
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM withdrawals"), 0);

  auto ok = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=300", t);
  ASSERT_EQ(ok.status, 200);
  EXPECT_EQ(ok.body.find("Sorry"), std::string::npos);
  json after = ok.Json()["balance"];
  EXPECT_EQ(after["requestAmt"], "300.00");
  // From 300.00 the TDS takes 5 percent, 15.00, and the admin charge 10 percent, 30.00, which
  // leaves 255.00 to pay out. The wallet is reduced by the full request: 500.00 - 300.00 = 200.00.
  EXPECT_EQ(after["TDS"], "15.00");
  EXPECT_EQ(after["adminCharge"], "30.00");
  EXPECT_EQ(after["withdrawAmt"], "255.00");
  // The amount leaves the net balance when the request is made, not when it is paid. Otherwise the
  // same money could be requested again while the first request is pending.
  EXPECT_EQ(after["status"], "Pending");
  EXPECT_EQ(after["netIncome"], "200.00");
  EXPECT_EQ(after["totalWithdraw"], "300.00");

  json hist = L().Get("/api/BankTransferDetails/WithdrawlHistoryList?userid=" + a, t).Json()["w"];
  ASSERT_EQ(hist.size(), 1u);
  ExpectAllStrings(hist[0], {"userID", "requestAmt", "fname", "status", "requestdate"});
  EXPECT_EQ(hist[0]["status"], "Pending");

  std::string wid;
  L().store().Run(TxKind::kRead, [&](Tx& tx) { wid = tx.Exec("SELECT id FROM withdrawals").rows.at(0).Text(0); });
  EXPECT_NE(L().Admin({"pay-withdrawal", "--id", wid}).exit_code, 0);  // not approved yet
  // A withdrawal goes from pending to approved to paid, and the tool refuses to skip a step; the
  // pay command that failed a moment ago works after the approval.
  EXPECT_EQ(L().Admin({"approve-withdrawal", "--id", wid}).exit_code, 0);
  EXPECT_EQ(L().Admin({"pay-withdrawal", "--id", wid}).exit_code, 0);
  json paid = L().Get("/api/BankTransferDetails/getwalletbalance?userid=" + a, t).Json()["balance"];
  EXPECT_EQ(paid["status"], "Paid");
  // The paid amount is the 255.00 after deductions, while the dashboard's WithdrawIncome reports
  // the 300.00 that was requested.
  EXPECT_EQ(paid["paidAmt"], "255.00");
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + a, t).Json()["income"]["WithdrawIncome"], "300.00");
  // An amount that is not a number is a malformed request with status 400, unlike a readable
  // amount that the rules refuse with 200 and "Sorry".
  EXPECT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=abc", t).status, 400);
}

TEST_P(AccountE2E, AcceptedWithdrawalCarriesNoMemberText) {
  // The client takes an answer holding "Sorry" for a refusal: a member whose names and bank hold that
  // word still gets an accepted withdrawal that reads as one.
  auto reg = L().Post("/api/AccountAPI/User_Register?username=sorrowful&sponser_id=" + root_ +
                      "&firstname=Sorry&lastname=Sorryson&password=" + kPassword + "&email=&mobile=");
  std::string a = reg.Json()["Data"]["userid"];
  Activate(Member(a, "memberB"), 3);
  std::string t = L().Login(a, kPassword);
  auto bank = L().PostForm("/api/User/UpdateBankDetails?userid=" + a,
                           "AccountNumber=123456789&HolderName=Sorry+Sorryson&IFSC=ABCD0123456&BankName=Sorryless+Bank"
                           "&BranchName=Sorry+Street", t);
  ASSERT_EQ(bank.Json()["success"], "true") << bank.body;
  auto ok = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=300", t);
  ASSERT_EQ(ok.status, 200);
  // Looks for the word anywhere in the body, not just at the start, since a client that searches
  // the whole answer would be misled by it in any field. "Sorryless Bank" would also match, so the
  // bank name may not appear either.
  EXPECT_EQ(ok.body.find("Sorry"), std::string::npos) << ok.body;
  EXPECT_EQ(ok.Json()["balance"]["netIncome"], "200.00");
  EXPECT_EQ(ok.Json()["balance"]["status"], "Pending");
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM withdrawals"), 1);
  // The balance read still carries the stored texts; a refusal still begins with "Sorry".
  EXPECT_EQ(L().Get("/api/BankTransferDetails/getwalletbalance?userid=" + a, t).Json()["balance"]["BankName"],
            "Sorryless Bank");
  // After the first withdrawal 200.00 is left, so the same request for 300 now goes over the
  // balance.
  auto big = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=300", t);
  EXPECT_EQ(big.body.rfind("Sorry, your net balance", 0), 0u) << big.body;
}

// Stores one picture of each kind, checks the limits and then sends bad ones. The AdharFront
// picture from the first loop must outlive all the refused uploads of that kind, so no later step
// may replace it with a valid one.
TEST_P(AccountE2E, DocumentUploads) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  std::string good = PngBase64(300, 200);
  for (std::string path : {"AdharFront", "AdharBack", "PanCard", "BankProof"}) {
    auto r = L().PostForm("/api/MyProfile/" + path, "userid=" + a + "&image=" + FormValue(good), t);
    EXPECT_EQ(r.status, 200) << path << ": " << r.body;
    EXPECT_NE(r.body.find("uploaded"), std::string::npos);
  }
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM documents"), 4);
  std::string stored;
  L().store().Run(TxKind::kRead, [&](Tx& tx) {
    stored = tx.Exec("SELECT png_base64 FROM documents WHERE kind = 'PanCard'").rows.at(0).Text(0);
  });
  EXPECT_EQ(stored, good);  // "+", "/" and "=" arrive intact
  // 512 by 512 is accepted while a side of 513 or 600 is refused below, so the limit is 512 for
  // each side and 512 itself is allowed.
  EXPECT_EQ(L().PostForm("/api/MyProfile/PanCard", "userid=" + a + "&image=" + FormValue(PngBase64(512, 512)), t).status, 200);

  struct Bad { std::string image; int status; };
  std::string jpeg_like = "/9j/4AAQSkZJRgABAQAAAQABAAD/2wBDAAgGBgcGBQgHBwcJCQgKDA==";
  // Cuts the text in half and rounds down to a multiple of four characters: a length of 1004 gives
  // 502, then 500. The piece is still whole base64 groups, so the refusal has to come from the
  // incomplete picture and not from the encoding.
  std::string truncated = good.substr(0, good.size() / 2 / 4 * 4);
  for (const Bad& bad : {Bad{"not base64!", 400}, Bad{"QUJD", 400}, Bad{jpeg_like, 400}, Bad{truncated, 400},
                         Bad{PngBase64(513, 10), 400}, Bad{PngBase64(10, 600), 400}, Bad{"", 400}}) {
    auto r = L().PostForm("/api/MyProfile/AdharFront", "userid=" + a + "&image=" + FormValue(bad.image), t);
    EXPECT_EQ(r.status, bad.status) << bad.image.substr(0, 40) << ": " << r.body;
  }
  // A picture within the body limit but beyond the document size limit.
  std::string huge = PngBase64(100, 100, 1200000);
  EXPECT_EQ(L().PostForm("/api/MyProfile/AdharFront", "userid=" + a + "&image=" + FormValue(huge), t).status, 413);
  L().store().Run(TxKind::kRead, [&](Tx& tx) {
    // Reads the picture back to show that the refused uploads left the stored one in place.
    EXPECT_EQ(tx.Exec("SELECT png_base64 FROM documents WHERE kind = 'AdharFront'").rows.at(0).Text(0), good);
  });
}

// Builds the line a, b, c and reads each report as a. The activations are what fill the lists: a's
// own pins and history, and two incomes from the plans of b and c.
TEST_P(AccountE2E, ReportListsHaveTheirRootsAndEntries) {
  std::string a = Member(root_, "memberA");
  std::string b = Member(a, "memberB");
  std::string c = Member(b, "memberC");
  auto transfer = L().Admin({"transfer-pins", "--to", a, "--plan", "1", "--count", "3", "--remark", "welcome pins"});
  ASSERT_EQ(transfer.exit_code, 0) << transfer.err;
  // Uses one of the three plan 1 pins, which is why the pin list below has two entries while the
  // transfer report still shows 3.
  ASSERT_EQ(L().Admin({"activate", "--member", a}).exit_code, 0);
  Activate(b, 2);
  Activate(c, 2);
  std::string t = L().Login(a, kPassword);

  json epins = L().Get("/api/Activation/activateEpinList?userid=" + a, t).Json();
  EXPECT_TRUE(epins["message"].is_string());
  ASSERT_EQ(epins["a"].size(), 2u);
  ExpectAllStrings(epins["a"][0], {"epin", "edate", "plan_amount"});
  EXPECT_EQ(epins["a"][0]["plan_amount"], "1000.00");

  json history = L().Get("/api/Activation/Activation_History?userid=" + a, t).Json();
  ASSERT_TRUE(history.is_array());
  ASSERT_EQ(history.size(), 1u);
  ExpectAllStrings(history[0], {"name", "date", "plan_name", "remark"});
  EXPECT_EQ(history[0]["plan_name"], "Starter");

  json f = L().Get("/api/Funds/DisplayFundsTransferByAdmin?userid=" + a, t).Json()["f"];
  ASSERT_EQ(f.size(), 1u);
  ExpectAllStrings(f[0], {"noofpin", "planid", "amount", "id", "uid", "userid", "plan_name", "remark", "edate", "fname"});
  EXPECT_EQ(f[0]["noofpin"], "3");
  EXPECT_EQ(f[0]["remark"], "welcome pins");
  EXPECT_EQ(f[0]["userid"], a);

  EXPECT_TRUE(L().Get("/api/BankTransferDetails/WithdrawlHistoryList?userid=" + a, t).Json()["w"].empty());

  json direct = L().Get("/api/MyTeam/BindDirectMembers?record=&userid=" + a, t).Json()["m"];
  // Direct members are those a sponsored itself, so c, who was sponsored by b, is left out here
  // and appears in the GetLeft list.
  ASSERT_EQ(direct.size(), 1u);
  ExpectAllStrings(direct[0], {"uid", "user_id", "sponser_id", "direct_upid", "position", "name", "edate", "package",
                               "top_updates", "mobile", "topupamount"});
  EXPECT_EQ(direct[0]["user_id"], b);
  EXPECT_EQ(direct[0]["package"], "Silver");

  // "searchTerm" stands in the query without an equals sign. The server has to take that as an
  // empty term, which lists the whole team, and not as a malformed key.
  json down = L().Get("/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=" + a, t).Json()["l"];
  ASSERT_EQ(down.size(), 2u);
  ExpectAllStrings(down[0], {"userID", "name", "regDate", "activeDate", "sponserID", "status", "Date", "level"});
  EXPECT_EQ(down[0]["userID"], b);
  EXPECT_EQ(down[0]["level"], "1");
  EXPECT_EQ(down[1]["userID"], c);
  EXPECT_EQ(down[1]["level"], "2");
  EXPECT_EQ(down[1]["sponserID"], b);
  EXPECT_EQ(down[1]["status"], "Active");
  json searched = L().Get("/api/MyTeam/GetLeft?searchTerm=" + c + "&pageIndex=1&userid=" + a, t).Json()["l"];
  ASSERT_EQ(searched.size(), 1u);
  EXPECT_EQ(searched[0]["userID"], c);
  // Pages are counted from 1 and both entries fit on the first, so the second is an empty list and
  // not an error.
  EXPECT_TRUE(L().Get("/api/MyTeam/GetLeft?searchTerm&pageIndex=2&userid=" + a, t).Json()["l"].empty());

  json games = L().Get("/api/MyTeam/GameDetails?record=1&userid=" + a, t).Json();
  EXPECT_TRUE(games["m"].is_array());
  json counts = L().Get("/api/MyTeam/LevelCountList?userid=" + a, t).Json()["m"];
  EXPECT_EQ(counts[0]["Level1"], "1");
  EXPECT_EQ(counts[0]["Level2"], "1");
  json income = L().Get("/api/MyTeam/LevelIncome?userid=" + a, t).Json()["m"];
  ASSERT_EQ(income.size(), 2u);
  // b and c each took the 2500.00 plan: b at level 1 brings 10 percent, 250.00, and c at level 2
  // brings 5 percent, 125.00.
  EXPECT_EQ(income[0]["income"], "250.00");
  EXPECT_EQ(income[1]["income"], "125.00");
  EXPECT_EQ(L().Get("/api/MyTeam/GameDetails?record=x&userid=" + a, t).status, 400);
}

// A member buys pins out of earned income. With 500.00 in the wallet the 1000.00 plan is refused;
// a second activation below a brings the wallet to exactly the price, and the purchase empties it.
TEST_P(AccountE2E, PinGenerationFromTheEwallet) {
  std::string a = Member(root_, "memberA");
  std::string b = Member(a, "memberB");
  Activate(b, 3);  // a earns 500.00
  std::string t = L().Login(a, kPassword);
  json bal = L().Get("/api/Funds/BindEwelate?userid=" + a, t).Json();
  EXPECT_EQ(bal["netbalance"], "500.00");
  auto dear = L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=1&planid=1", t);
  EXPECT_EQ(dear.status, 200);
  EXPECT_EQ(dear.Json()["msg"].get<std::string>().rfind("Sorry", 0), 0u);
  EXPECT_EQ(dear.Json()["netbalance"], "500.00");
  // Counts bought pins by their source. The pin that Activate() handed to b through the admin tool
  // has another source and is not included.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM pins WHERE source = 'purchase'"), 0);

  Activate(Member(a, "memberC"), 3);  // 1000.00 now
  auto ok = L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=1&planid=1", t);
  ASSERT_EQ(ok.status, 200);
  EXPECT_TRUE(ok.Json()["msg"].is_string());
  EXPECT_EQ(ok.Json()["msg"].get<std::string>().find("Sorry"), std::string::npos);
  EXPECT_EQ(ok.Json()["netbalance"], "0.00");
  EXPECT_EQ(L().Get("/api/Funds/BindEwelate?userid=" + a, t).Json()["netbalance"], "0.00");
  EXPECT_EQ(L().Get("/api/Activation/activateEpinList?userid=" + a, t).Json()["a"].size(), 1u);

  // A count that is not a non-negative whole number is a malformed request, answered 400 but still
  // with a "msg" text. Zero pins or an unknown plan can be read and are refused in words instead.
  for (std::string count : {"abc", "-1", ""}) {
    auto r = L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=" + count + "&planid=1", t);
    EXPECT_EQ(r.status, 400) << count;
    EXPECT_TRUE(r.Json()["msg"].is_string());
  }
  EXPECT_EQ(L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=0&planid=1", t).Json()["msg"].get<std::string>().rfind("Sorry", 0), 0u);
  EXPECT_EQ(L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=1&planid=99", t).Json()["msg"].get<std::string>().rfind("Sorry", 0), 0u);
  // Still the single purchase from above: none of the refused requests created a pin.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM pins WHERE source = 'purchase'"), 1);
}

// A member without an active plan cannot begin a match, so the first call is refused and leaves no
// row; after Activate() the same call works and takes its pool from the plan.
TEST_P(AccountE2E, MatchBeginAndResult) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  auto refused = L().Post("/api/AccountAPI/Game_Begin?username=" + a, t);
  ASSERT_EQ(refused.status, 200);
  EXPECT_EQ(refused.Json()["success"], "false");
  EXPECT_TRUE(refused.Json()["message"].is_string());
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games"), 0);
  Activate(a, 2);
  auto begin = L().Post("/api/AccountAPI/Game_Begin?username=" + a, t);
  json j = begin.Json();
  EXPECT_EQ(j["success"], "true");
  EXPECT_EQ(j["pool"], "Silver");
  EXPECT_TRUE(j["message"].is_string());
  // The table name is the login id followed by a date and time, whose slashes, colons and spaces
  // have to be encoded to travel in the query.
  auto result = L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=1&Gamestatus=Winner&tableno=" +
                         a + UrlEncode("12/22/2026 10:00:00 PM"), t);
  ASSERT_EQ(result.status, 200);
  EXPECT_TRUE(result.Json()["message"].is_string());
  EXPECT_EQ(L().Post("/api/AccountAPI/Game_Begin?username=" + a, t).Json()["success"], "true");
  auto lost = L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=2&Gamestatus=Loser&tableno=" + a, t);
  EXPECT_EQ(lost.status, 200);
  EXPECT_EQ(lost.Json()["success"], "true");
  // Status 1 goes with Winner and 2 with Loser, as in the accepted calls above. A pair that
  // contradicts itself is refused as malformed.
  EXPECT_EQ(L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=1&Gamestatus=Loser&tableno=x", t).status, 400);
  json games = L().Get("/api/MyTeam/GameDetails?record=1&userid=" + a, t).Json()["m"];
  ASSERT_EQ(games.size(), 2u);
  ExpectAllStrings(games[0], {"RowNo", "id", "uid", "user_id", "name", "StartDate", "EndDatev", "edate", "Status", "Pool"});
  EXPECT_EQ(games[0]["RowNo"], "1");
  // The newest match comes first: the lost one was played second and has row number 1.
  EXPECT_EQ(games[0]["Status"], "Loser");
  EXPECT_EQ(games[1]["Status"], "Winner");
  EXPECT_EQ(games[1]["Pool"], "Silver");
  EXPECT_FALSE(games[1]["EndDatev"].get<std::string>().empty());
}

// Two members begin a match, and the test then plays the part of the game server, reporting the
// table as dealt and later as over. The order matters: the dealt report has to come before the
// member's own claim, and the final report after it.
TEST_P(AccountE2E, MatchBeginGivesATicketAndTheTableReportRecordsOnlineResults) {
  std::string a = Member(root_, "memberA"), b = Member(root_, "memberB");
  Activate(a, 2);
  Activate(b, 2);
  std::string ta = L().Login(a, kPassword), tb = L().Login(b, kPassword);
  json begin = L().Post("/api/AccountAPI/Game_Begin?username=" + a, ta).Json();
  ASSERT_EQ(begin["success"], "true");
  // Checks the ticket with the shared secret alone, without asking the account server. It must be
  // bound to a, carry a's pool and stay valid for more than a minute; the same ticket presented
  // for b is refused.
  TicketCheck check = CheckTicket(League::kTicketSecret, begin["ticket"].get<std::string>(), a, NowSeconds());
  EXPECT_EQ(check.status, TicketStatus::kValid);
  EXPECT_EQ(check.claims.pool, "Silver");
  EXPECT_GT(check.claims.expires_at, NowSeconds() + 60);
  EXPECT_EQ(CheckTicket(League::kTicketSecret, begin["ticket"].get<std::string>(), b, NowSeconds()).status,
            TicketStatus::kWrongMember);
  // b needs an open match too, since the reports below are expected to mark and to record two.
  L().Post("/api/AccountAPI/Game_Begin?username=" + b, tb);

  // "order" gives the finishing places, and b stands before a in it. So b is expected as the
  // winner, although a comes first in "members".
  std::string report = R"({"table":"table-00aa11bb22cc","pool":"Silver","state":"over","members":[")" + a +
                       R"(",")" + b + R"("],"order":[")" + b + R"(",")" + a + R"("]})";
  std::string dealt = R"({"table":"table-00aa11bb22cc","pool":"Silver","state":"dealt","members":[")" + a +
                      R"(",")" + b + R"("],"order":[]})";
  // Sends ReportSecret in place of SecretKey, so this path is not covered by the header that the
  // member paths need. An empty secret leaves the header out altogether.
  auto post = [&](const std::string& secret, const std::string& body) {
    std::vector<std::pair<std::string, std::string>> headers = {{"Content-Type", "application/json"}};
    if (!secret.empty()) headers.emplace_back("ReportSecret", secret);
    return HttpCall(L().port(), "POST", "/api/GameServer/TableReport", headers, body);
  };
  EXPECT_EQ(post("", report).status, 401);
  EXPECT_EQ(post(League::kSecret, report).status, 401);  // the members' API secret is not the report's
  for (std::string bad : {std::string("not json"), std::string(R"({"table":"t","pool":"p","members":"x","order":[]})"),
                          std::string(R"({"table":"","pool":"p","members":[],"order":[]})")}) {
    EXPECT_EQ(post(League::kReportSecret, bad).status, 400) << bad;
  }
  // An end date marks a finished match. None is set yet, so the refused reports closed nothing.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games WHERE end_date <> ''"), 0);
  // Once the game server has dealt the table, the members' own result reports cannot close it.
  EXPECT_EQ(post(League::kReportSecret, dealt).Json()["marked"], 2);
  json claim = L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=1&Gamestatus=Winner&tableno=" + a, ta).Json();
  EXPECT_EQ(claim["message"], "Sorry, the result of an online table is recorded by the game server");
  EXPECT_EQ(post(League::kReportSecret, R"({"table":"t","pool":"p","state":"later","members":[],"order":[]})").status, 400);
  auto first = post(League::kReportSecret, report);
  ASSERT_EQ(first.status, 200) << first.body;
  EXPECT_EQ(first.Json()["recorded"], 2);
  // Reports can safely be sent again: the first one closed both matches, so a repeat finds nothing
  // left to record.
  EXPECT_EQ(post(League::kReportSecret, report).Json()["recorded"], 0);  // a repeated report counts once

  json games_b = L().Get("/api/MyTeam/GameDetails?record=1&userid=" + b, tb).Json()["m"];
  ASSERT_EQ(games_b.size(), 1u);
  EXPECT_EQ(games_b[0]["Status"], "Winner");
  EXPECT_EQ(games_b[0]["Pool"], "Silver");
  json games_a = L().Get("/api/MyTeam/GameDetails?record=1&userid=" + a, ta).Json()["m"];
  ASSERT_EQ(games_a.size(), 1u);
  EXPECT_EQ(games_a[0]["Status"], "Loser");
  // Both matches now carry the table name from the report, which ties the two rows to one table.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM games WHERE tableno = 'table-00aa11bb22cc'"), 2);
}

TEST_P(AccountE2E, HelpDeskTickets) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  json none = L().Get("/api/HelpDesk/helpDesk?userid=" + a, t).Json();
  EXPECT_TRUE(none["message"].is_string());
  EXPECT_TRUE(none["model"].empty());
  // An empty query is a complete form, so it is refused in words with status 200 and not as a
  // malformed request.
  auto empty = L().PostForm("/api/HelpDesk/HelpDeskPost", "query=&file_name=&uid=" + a, t);
  EXPECT_EQ(empty.status, 200);
  EXPECT_EQ(empty.body.rfind("Sorry", 0), 0u);
  auto post = L().PostForm("/api/HelpDesk/HelpDeskPost", "query=" + FormValue("Where is my pin?") + "&file_name=&uid=" + a, t);
  ASSERT_EQ(post.status, 200);
  EXPECT_EQ(post.content_type.rfind("text/plain", 0), 0u);
  L().PostForm("/api/HelpDesk/HelpDeskPost", "query=second&file_name=&uid=" + a, t);
  json list = L().Get("/api/HelpDesk/helpDesk?userid=" + a, t).Json()["model"];
  // Tickets are listed oldest first, the other way round from the match list, so index 0 is the
  // first question.
  ASSERT_EQ(list.size(), 2u);
  ExpectAllStrings(list[0], {"row", "query", "uid", "fileupload", "file_name", "status", "reply_message", "reply_date", "edate"});
  EXPECT_EQ(list[0]["query"], "Where is my pin?");
  EXPECT_EQ(list[0]["reply_message"], "");
  std::string id;
  // The smallest id is the first ticket. Replying to that one alone lets the last check show that
  // the second stays unanswered.
  L().store().Run(TxKind::kRead, [&](Tx& tx) { id = tx.Exec("SELECT MIN(id) FROM tickets").rows.at(0).Text(0); });
  ASSERT_EQ(L().Admin({"reply-ticket", "--id", id, "--message", "It is in your e-pin list."}).exit_code, 0);
  list = L().Get("/api/HelpDesk/helpDesk?userid=" + a, t).Json()["model"];
  EXPECT_EQ(list[0]["reply_message"], "It is in your e-pin list.");
  EXPECT_FALSE(list[0]["reply_date"].get<std::string>().empty());
  EXPECT_EQ(list[1]["reply_message"], "");
}

// Sends many broken requests with a valid secret and token, so that each refusal is due to the
// request itself, and compares the row counts before and after.
TEST_P(AccountE2E, MalformedInputIsRefusedAndChangesNothing) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  SetBank(a, t);
  // Counts rows in eight tables, so it notices rows added or removed but not changed values. A
  // successful login could add a session, so the first snapshot comes after the login, and none
  // may succeed before the second.
  auto snapshot = [&] {
    std::vector<std::int64_t> n;
    for (const char* table : {"members", "sessions", "ledger", "withdrawals", "tickets", "pins", "documents", "games"}) {
      n.push_back(L().Count(std::string("SELECT COUNT(*) FROM ") + table));
    }
    return n;
  };
  auto before = snapshot();
  std::string dash = "/api/Dashboard/Details?userid=" + a;
  struct Case { std::string method, target, body; int status; };
  std::vector<Case> cases = {
      {"GET", dash + "&userid=" + a, "", 400},                 // repeated key
      {"GET", "/api/Dashboard/Details?userid=%zz", "", 400},   // bad escape
      {"GET", "/api/Dashboard/Details?userid=%FF%FE", "", 400}, // not UTF-8
      {"GET", "/api/Dashboard/Details?userid=a%00b", "", 400}, // control character
      {"GET", "/api/Dashboard/Details", "", 400},              // missing key
      {"GET", dash + "&drop=1", "", 400},                      // unknown key
      {"GET", dash, "body", 400},                              // body on a read request
      {"POST", dash, "", 405},
      {"POST", "/api/BankTransferDetails/Withdral_click", "userid=" + a, 400},
      {"POST", "/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=%E0%80%80", 400},
      {"POST", "/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=1e3", 400},
      {"POST", "/api/HelpDesk/HelpDeskPost", "query=%C3%28&file_name=&uid=" + a, 400},
      {"POST", "/api/MyProfile/AdharFront", "userid=" + a + "&image=%%%", 400},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<std::string, std::string>> h = {{"SecretKey", League::kSecret},
                                                          {"Authorization", "Bearer " + t},
                                                          {"Content-Type", "application/x-www-form-urlencoded"}};
    // The target goes to HttpCall as it is written in the table. A helper that encoded it would
    // repair the broken escapes this loop is meant to send.
    auto r = HttpCall(L().port(), c.method, c.target, h, c.body);
    EXPECT_EQ(r.status, c.status) << c.method << " " << c.target << " " << c.body << " -> " << r.body;
    EXPECT_FALSE(r.body.empty());
  }
  // A form post with another content type.
  auto json_body = HttpCall(L().port(), "POST", "/api/HelpDesk/HelpDeskPost",
                            {{"SecretKey", League::kSecret}, {"Authorization", "Bearer " + t}, {"Content-Type", "application/json"}},
                            "query=x&file_name=&uid=" + a);
  EXPECT_EQ(json_body.status, 400);
  // An oversized body (the server's limit is 4 MiB by default).
  std::string big(5 << 20, 'a');
  auto huge = L().PostForm("/api/HelpDesk/HelpDeskPost", "query=" + big + "&file_name=&uid=" + a, t);
  EXPECT_EQ(huge.status, 413);
  // Broken HTTP.
  EXPECT_EQ(HttpCall(L().port(), "GET", "/health", {{"SecretKey", League::kSecret}, {"Content-Length", "zz"}}).status, 400);

  // SQL metacharacters in every field of the unauthenticated paths and in the named ids.
  const std::string meta[] = {"' OR '1'='1", "\"; DROP TABLE members; --", "LD100001' --", "%27%3B", "\\x27", "1; DELETE FROM ledger"};
  for (const std::string& m : meta) {
    // The text is encoded so that it arrives as valid HTTP and reaches the server's own handling.
    // "%27%3B" is encoded once more and must arrive as those six characters; decoding it twice
    // would turn it into a quote and a semicolon.
    std::string v = UrlEncode(m);
    auto login = L().Post("/api/AccountAPI?userid=" + v + "&password=" + v);
    EXPECT_EQ(login.status, 200);
    EXPECT_EQ(login.Json()["success"], "false");
    auto reg = L().Post("/api/AccountAPI/User_Register?username=" + v + "&sponser_id=" + v + "&firstname=" + v +
                        "&lastname=" + v + "&password=" + v + "&email=" + v + "&mobile=" + v);
    EXPECT_EQ(reg.Json()["success"], "false");
    // The named id is not the member the token belongs to, so this is 401. Where the request names
    // a and only the other values are strange, the answer is 400.
    EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + v, t).status, 401);
    EXPECT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + v + "&requestAmt=" + v, t).status, 401);
    EXPECT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=" + v, t).status, 400);
    EXPECT_EQ(L().PostForm("/api/Funds/CalculateAmountByPin", "noofpin=" + v + "&planid=" + v, t).status, 400);
    EXPECT_EQ(L().Post("/api/AccountAPI/Game_Result?username=" + a + "&status=" + v + "&Gamestatus=" + v + "&tableno=" + v, t).status, 400);
    EXPECT_EQ(L().Get("/api/MyTeam/GetLeft?searchTerm=" + v + "&pageIndex=1&userid=" + a, t).Json()["l"].size(), 0u);
  }
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(L().Get("/health").status, 200);
  // A crash and restart could be hidden by working answers, so the process is checked as well as
  // the health path.
  EXPECT_TRUE(L().Alive());
  EXPECT_EQ(L().Get(dash, t).status, 200);
}

// Five wrong passwords lock the member: the sixth attempt has the right one and is still refused,
// with a message of its own. The limit belongs to the member, so the root can log in from the same
// address.
TEST_P(AccountE2E, FailedLoginsAreThrottled) {
  std::string a = Member(root_, "memberA");
  for (int i = 0; i < 5; ++i) EXPECT_EQ(L().Post("/api/AccountAPI?userid=" + a + "&password=bad").Json()["success"], "false");
  auto blocked = L().Post("/api/AccountAPI?userid=" + a + "&password=" + kPassword);
  EXPECT_EQ(blocked.status, 200);
  EXPECT_EQ(blocked.Json()["success"], "false");
  EXPECT_NE(blocked.Json()["message"].get<std::string>().find("Too many"), std::string::npos);
  // Another member from the same address still logs in (the address limit is higher).
  EXPECT_FALSE(L().Login(root_, kRootPassword).empty());
}

// Passwords travel in the query of the login and password change paths, which is where a log of
// request targets would pick them up. Each secret is used at least once before the log is
// searched.
TEST_P(AccountE2E, NothingSecretReachesTheLog) {
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  L().Post("/api/AccountAPI?userid=" + a + "&password=WrongPassword77");
  L().Post("/api/AccountAPI/Update_Password?userid=" + a + "&oldpassword=" + kPassword + "&password=Changed12345", t);
  L().Get("/api/Dashboard/Details?userid=" + a, t);
  // The server is stopped first, so that nothing is still being written when the log is read.
  L().Stop();
  std::string log = L().ServerLog();
  // Proves that requests are logged at all; with an empty log every check below would pass without
  // meaning anything.
  EXPECT_NE(log.find("/api/Dashboard/Details?userid="), std::string::npos) << log;
  for (const std::string& secret : {std::string(kPassword), std::string("WrongPassword77"), std::string("Changed12345"), t,
                                    std::string(League::kSecret), std::string(kRootPassword)}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

// A hundred requests compete for one wallet of 1500.00. Seven of 200.00 fit, 1400.00 in all, and
// an eighth would need 1600.00, so exactly 7 must be accepted and 93 refused, whatever order they
// arrive in.
TEST_P(AccountE2E, ParallelWithdrawalsNeverOverdraw) {
  std::string a = Member(root_, "memberA");
  for (int i = 0; i < 3; ++i) Activate(Member(a, "down" + std::to_string(i)), 3);  // 3 x 500.00
  std::string t = L().Login(a, kPassword);
  SetBank(a, t);
  // The threads only count outcomes and the checks follow after the join. "other" takes whatever
  // is neither a refusal nor a balance, such as a server error under load, and must stay at zero.
  std::atomic<int> accepted{0}, refused{0}, other{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < 100; ++i) {
    threads.emplace_back([&] {
      auto r = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=200", t);
      if (r.status == 200 && r.body.rfind("Sorry", 0) == 0) ++refused;
      else if (r.status == 200 && r.body.find("\"balance\"") != std::string::npos) ++accepted;
      else ++other;
    });
  }
  for (auto& th : threads) th.join();
  EXPECT_EQ(accepted.load(), 7);  // 1500.00 / 200.00
  EXPECT_EQ(refused.load(), 93);
  EXPECT_EQ(other.load(), 0);
  std::string id;
  L().store().Run(TxKind::kRead, [&](Tx& tx) { id = tx.Exec("SELECT id FROM members WHERE login_id = $1", {a}).rows.at(0).Text(0); });
  // The ledger holds hundredths: 150000 - 7 * 20000 = 10000, the 100.00 that the wallet shows at
  // the end. The balance is the sum of the member's entries, so a lost or doubled one would show
  // here.
  EXPECT_EQ(L().Count("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE member_id = " + id), 150000 - 7 * 20000);
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM withdrawals"), 7);
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM ledger WHERE kind = 'withdrawal'"), 7);
  EXPECT_EQ(L().Get("/api/BankTransferDetails/getwalletbalance?userid=" + a, t).Json()["balance"]["netIncome"], "100.00");
}

// Kills the server while six threads are writing, restarts it and compares the store with the
// answers the threads received. Whatever was acknowledged must be there; a request that was stored
// but not answered before the kill may be there too, so several checks are one-sided.
TEST_P(AccountE2E, SigkillLosesNoAcknowledgedRequest) {
  std::string a = Member(root_, "memberA");
  for (int i = 0; i < 4; ++i) Activate(Member(a, "down" + std::to_string(i)), 3);  // 2000.00
  std::string t = L().Login(a, kPassword);
  SetBank(a, t);
  std::atomic<bool> stop{false};
  std::mutex mutex;
  std::vector<std::string> registered;
  std::atomic<int> withdrawn{0};
  std::vector<std::thread> threads;
  for (int w = 0; w < 6; ++w) {
    threads.emplace_back([&, w] {
      for (int i = 0; !stop; ++i) {
        // Threads 0, 2 and 4 register members and threads 1, 3 and 5 withdraw. The thread number
        // and the counter in the user name keep the names apart.
        if (w % 2 == 0) {
          std::string id = L().Register(a, "stream" + std::to_string(w) + "x" + std::to_string(i), kPassword);
          // Only an id that came back in an answer is recorded, since the test makes no promise
          // about requests cut off by the kill.
          if (!id.empty()) {
            std::lock_guard lock(mutex);
            registered.push_back(id);
          }
        } else {
          auto r = L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=200", t);
          if (r.status == 200 && r.body.find("\"balance\"") != std::string::npos) ++withdrawn;
        }
      }
    });
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(700));
  // The kill comes before "stop", so that requests are still under way when the server dies. The
  // restart comes after the join, so that no late request reaches the new process.
  L().Kill();
  stop = true;
  for (auto& th : threads) th.join();
  L().Start();

  EXPECT_GT(registered.size(), 0u);
  std::int64_t members = L().Count("SELECT COUNT(*) FROM members");
  // The 6 are the root, a and the four members registered below a before the threads started.
  EXPECT_GE(members, static_cast<std::int64_t>(registered.size()) + 6);
  for (const auto& id : registered) {
    EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members WHERE login_id = '" + id + "'"), 1) << id;
  }
  // No member is half-written: each has its login id and its upline rows.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members WHERE login_id IS NULL"), 0);
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members m WHERE m.sponsor_id IS NOT NULL AND NOT EXISTS "
                      "(SELECT 1 FROM upline u WHERE u.member_id = m.id AND u.level = 1)"), 0);
  std::int64_t withdrawals = L().Count("SELECT COUNT(*) FROM withdrawals");
  EXPECT_GE(withdrawals, withdrawn.load());
  // 2000.00 covers ten withdrawals of 200.00, so a higher count would mean the wallet was
  // overdrawn.
  EXPECT_LE(withdrawals, 10);
  // A withdrawal row and its ledger entry must be written together. If the kill could fall between
  // them, the two counts would differ.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM ledger WHERE kind = 'withdrawal'"), withdrawals);
  std::string id;
  L().store().Run(TxKind::kRead, [&](Tx& tx) { id = tx.Exec("SELECT id FROM members WHERE login_id = $1", {a}).rows.at(0).Text(0); });
  EXPECT_EQ(L().Count("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE member_id = " + id), 200000 - withdrawals * 20000);
  // The restarted server serves the acknowledged state.
  std::string t2 = L().Login(a, kPassword);
  ASSERT_FALSE(t2.empty());
  // Pages hold 100 entries.
  EXPECT_EQ(L().Get("/api/MyTeam/BindDirectMembers?record=&userid=" + a, t2).Json()["m"].size(),
            static_cast<std::size_t>(std::min<std::int64_t>(100, members - 2)));
  // EXPECT_GT above does not end the test, and back() on an empty vector is undefined, so the
  // emptiness is checked again.
  if (!registered.empty()) {
    EXPECT_FALSE(L().Login(registered.back(), kPassword).empty());
  }
}

// The tool writes the generated logins to a file, and the test logs in with what it reads there. A
// second run must see that the data exists and leave both the store and the disk alone.
TEST_P(AccountE2E, SeedDemoOnceWithGeneratedPasswords) {
  std::string out = L().dir() + "/demo.txt";
  auto first = L().Admin({"seed-demo", "--out", out});
  ASSERT_EQ(first.exit_code, 0) << first.err;
  struct stat st{};
  ASSERT_EQ(stat(out.c_str(), &st), 0);
  // The file holds passwords, so only its owner may read or write it.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  std::map<std::string, std::string> kv;
  std::ifstream in(out);
  // Each line is "key = value"; eq + 3 skips the separator of three characters. The same line must
  // also appear in what the tool printed.
  for (std::string line; std::getline(in, line);) {
    auto eq = line.find(" = ");
    ASSERT_NE(eq, std::string::npos) << line;
    kv[line.substr(0, eq)] = line.substr(eq + 3);
    EXPECT_NE(first.out.find(line), std::string::npos);
  }
  // count() is used because kv[key] would add a missing key with an empty value.
  for (const char* key : {"root_id", "root_password", "member_id", "member_password"}) ASSERT_TRUE(kv.count(key)) << key;
  EXPECT_GE(kv["member_password"].size(), 12u);
  std::string t = L().Login(kv["member_id"], kv["member_password"]);
  ASSERT_FALSE(t.empty());
  EXPECT_FALSE(L().Login(kv["root_id"], kv["root_password"]).empty());
  json d = L().Get("/api/Dashboard/Details?userid=" + kv["member_id"], t).Json()["income"];
  EXPECT_GT(Paise(d["LevelIncome"]), 0);
  EXPECT_EQ(d["IDType"], "Paid");
  EXPECT_FALSE(L().Get("/api/Activation/activateEpinList?userid=" + kv["member_id"], t).Json()["a"].empty());
  EXPECT_FALSE(L().Get("/api/BankTransferDetails/WithdrawlHistoryList?userid=" + kv["member_id"], t).Json()["w"].empty());
  EXPECT_FALSE(L().Get("/api/HelpDesk/helpDesk?userid=" + kv["member_id"], t).Json()["model"].empty());
  EXPECT_GE(L().Get("/api/MyTeam/GetLeft?searchTerm&pageIndex=1&userid=" + kv["member_id"], t).Json()["l"].size(), 4u);

  // Every report of the demo member's portal has rows, with some variety in them.
  auto list = [&](const std::string& path, const char* root) {
    json j = L().Get(path + "userid=" + kv["member_id"], t).Json();
    return root ? j[root] : j;
  };
  // Comparing whole sets demands that each value occurs at least once and that no other value
  // does.
  std::set<std::string> levels, statuses, games, tickets;
  for (const auto& e : list("/api/MyTeam/GetLeft?searchTerm&pageIndex=1&", "l")) levels.insert(e["level"]);
  EXPECT_EQ(levels, (std::set<std::string>{"1", "2", "3", "4"}));
  for (const auto& e : list("/api/BankTransferDetails/WithdrawlHistoryList?", "w")) statuses.insert(e["status"]);
  EXPECT_EQ(statuses, (std::set<std::string>{"Paid", "Rejected", "Pending"}));
  for (const auto& e : list("/api/MyTeam/GameDetails?record=1&", "m")) games.insert(e["Status"]);
  EXPECT_EQ(games, (std::set<std::string>{"Winner", "Loser", "Started"}));
  for (const auto& e : list("/api/HelpDesk/helpDesk?", "model")) tickets.insert(e["status"]);
  EXPECT_EQ(tickets, (std::set<std::string>{"Answered", "Open"}));
  EXPECT_GE(list("/api/MyTeam/BindDirectMembers?", "m").size(), 4u);
  EXPECT_GE(list("/api/Funds/DisplayFundsTransferByAdmin?", "f").size(), 3u);
  EXPECT_GE(list("/api/MyTeam/LevelIncome?", "m").size(), 8u);
  EXPECT_EQ(list("/api/Activation/Activation_History?", nullptr).size(), 1u);
  EXPECT_EQ(list("/api/MyTeam/LevelCountList?", "m")[0]["Level4"], "1");
  EXPECT_NE(list("/api/User/UserDetails?", nullptr)[0]["cityname"], "");
  EXPECT_NE(L().Get("/api/Funds/BindEwelate?userid=" + kv["member_id"], t).Json()["netbalance"], "0.00");
  std::string ft = L().Login(kv["fresh_member_id"], kv["fresh_member_password"]);
  ASSERT_FALSE(ft.empty());
  EXPECT_EQ(L().Get("/api/Dashboard/Details?userid=" + kv["fresh_member_id"], ft).Json()["income"]["IDType"], "Free");

  std::int64_t members = L().Count("SELECT COUNT(*) FROM members");
  // Names a different file, so that output from the second run could not be mistaken for the
  // first. The stat() at the end must fail, since a run that does nothing writes no file either.
  auto second = L().Admin({"seed-demo", "--out", out + ".2"});
  EXPECT_EQ(second.exit_code, 0);
  EXPECT_NE(second.out.find("nothing done"), std::string::npos) << second.out;
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM members"), members);
  struct stat st2{};
  EXPECT_NE(stat((out + ".2").c_str(), &st2), 0);
}

TEST_P(AccountE2E, AdminToolVerbs) {
  for (const char* program : {"ludo-account-server", "ludo-account-admin"}) {
    auto help = RunProgram({BinDir() + "/" + program, "--help"});
    EXPECT_EQ(help.exit_code, 0) << program;
    EXPECT_NE(help.out.find("--store"), std::string::npos) << program;
  }
  auto list = L().Admin({"list", "members"});
  EXPECT_EQ(list.exit_code, 0);
  EXPECT_NE(list.out.find(root_), std::string::npos);
  EXPECT_NE(L().Admin({"transfer-pins", "--to", "LD999999", "--plan", "1", "--count", "1"}).exit_code, 0);
  EXPECT_NE(L().Admin({"transfer-pins", "--to", root_, "--plan", "42", "--count", "1"}).exit_code, 0);
  auto pins = L().Admin({"transfer-pins", "--to", root_, "--plan", "1", "--count", "2"});
  ASSERT_EQ(pins.exit_code, 0);
  // The tool prints the pin codes first, one to a line, so the text up to the first line break is
  // one code.
  std::string code = pins.out.substr(0, pins.out.find('\n'));
  std::string a = Member(root_, "memberA");
  // The pin was given to the root but activates a: a pin named with --pin need not be held by the
  // member it activates.
  EXPECT_EQ(L().Admin({"activate", "--member", a, "--pin", code}).exit_code, 0);
  EXPECT_NE(L().Admin({"activate", "--member", a}).exit_code, 0);            // already active
  std::string b = Member(root_, "memberB");
  EXPECT_NE(L().Admin({"activate", "--member", b, "--pin", code}).exit_code, 0);  // pin used
  // The root still has its second pin, unused. Without --pin only the member's own pins are
  // considered, so b cannot be activated with it.
  EXPECT_NE(L().Admin({"activate", "--member", b}).exit_code, 0);            // b holds no pin
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM activations"), 1);
  EXPECT_NE(L().Admin({"--store", "nosuch://x", "list", "members"}).exit_code, 0);
}

// Rejecting a withdrawal puts the full amount back. It is final: neither a second rejection, which
// would refund twice, nor an approval may follow.
TEST_P(AccountE2E, RejectedWithdrawalIsRefunded) {
  std::string a = Member(root_, "memberA");
  Activate(Member(a, "memberB"), 3);  // 500.00
  std::string t = L().Login(a, kPassword);
  SetBank(a, t);
  ASSERT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=500", t).status, 200);
  EXPECT_EQ(L().Get("/api/Funds/BindEwelate?userid=" + a, t).Json()["netbalance"], "0.00");
  std::string wid;
  L().store().Run(TxKind::kRead, [&](Tx& tx) { wid = tx.Exec("SELECT id FROM withdrawals").rows.at(0).Text(0); });
  auto reject = L().Admin({"reject-withdrawal", "--id", wid, "--remark", "bank account closed"});
  ASSERT_EQ(reject.exit_code, 0) << reject.err;
  EXPECT_NE(L().Admin({"reject-withdrawal", "--id", wid}).exit_code, 0);  // only once
  EXPECT_NE(L().Admin({"approve-withdrawal", "--id", wid}).exit_code, 0);
  json w = L().Get("/api/BankTransferDetails/getwalletbalance?userid=" + a, t).Json()["balance"];
  EXPECT_EQ(w["status"], "Rejected");
  EXPECT_EQ(w["remark"], "bank account closed");
  EXPECT_EQ(w["netIncome"], "500.00");
  EXPECT_EQ(w["totalWithdraw"], "0.00");
  // The refund is an entry of its own that cancels the first: -500.00 and +500.00. The original
  // entry stays, as the next check shows.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM ledger WHERE kind = 'withdrawal_refund'"), 1);
  // The ledger is only ever added to.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM ledger WHERE kind = 'withdrawal'"), 1);
  // The refunded money has to be usable again, so the same amount is withdrawn a second time and
  // empties the wallet.
  EXPECT_EQ(L().PostForm("/api/BankTransferDetails/Withdral_click", "userid=" + a + "&requestAmt=500", t).status, 200);
  EXPECT_EQ(L().Get("/api/Funds/BindEwelate?userid=" + a, t).Json()["netbalance"], "0.00");
}

// Thirty registrations under the same sponsor run at once, so the ids and the places below the
// root are handed out in competition. Each must be given out once only.
TEST_P(AccountE2E, ParallelRegistrationsGetDistinctIds) {
  // Sized in advance so that each thread writes its own element and no lock is needed. The index
  // is captured by value, since the loop changes it while the threads run.
  std::vector<std::string> ids(30);
  std::vector<std::thread> threads;
  for (int i = 0; i < 30; ++i) {
    threads.emplace_back([&, i] { ids[i] = L().Register(root_, "parallel" + std::to_string(i), kPassword); });
  }
  for (auto& th : threads) th.join();
  std::set<std::string> unique(ids.begin(), ids.end());
  EXPECT_EQ(unique.size(), 30u);
  // A failed registration leaves an empty id, which would count as one distinct value, so it is
  // ruled out separately.
  EXPECT_EQ(unique.count(""), 0u);
  std::string t = L().Login(root_, kRootPassword);
  json direct = L().Get("/api/MyTeam/BindDirectMembers?record=&userid=" + root_, t).Json()["m"];
  ASSERT_EQ(direct.size(), 30u);
  std::set<std::string> positions;
  for (const auto& m : direct) positions.insert(m["position"].get<std::string>());
  EXPECT_EQ(positions.size(), 30u);
  // Each new member is directly below the root and so has one upline row; the root has none.
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM upline"), 30);
}

TEST_P(AccountE2E, ExpectContinueBodiesAreAnswered) {
  // libcurl asks leave before sending a large body (an identity picture).
  std::string a = Member(root_, "memberA");
  std::string t = L().Login(a, kPassword);
  // The request is built by hand to add the Expect header. The client should get the interim "100
  // Continue" first and the real answer after the body, and r.interim records that the first one
  // came.
  auto r = HttpCall(L().port(), "POST", "/api/MyProfile/BankProof",
                    {{"SecretKey", League::kSecret}, {"Authorization", "Bearer " + t}, {"Expect", "100-continue"},
                     {"Content-Type", "application/x-www-form-urlencoded"}},
                    "userid=" + a + "&image=" + FormValue(PngBase64(200, 200)));
  EXPECT_TRUE(r.interim);
  EXPECT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(L().Count("SELECT COUNT(*) FROM documents"), 1);
}

// The fixture allows 3 failures for an address and sets an interval of 20 ms. The five failures
// use five different ids, so no single member reaches a limit of its own and only the address is
// over.
TEST_P(AccountE2EThrottle, FailuresFromOneAddressSlowItsLoginsButNeverRefuseARightPassword) {
  std::string a = Member(root_, "memberA");
  for (const char* id : {"LD900001", "LD900002", "LD900003", "LD900004", "LD900005"}) {
    EXPECT_EQ(L().Post(std::string("/api/AccountAPI?userid=") + id + "&password=x").Json()["success"], "false");
  }
  // Every member behind that address (a proxy, a carrier's NAT) still logs in with the right password.
  EXPECT_FALSE(L().Login(a, kPassword).empty());
  EXPECT_FALSE(L().Login(root_, kRootPassword).empty());
  auto wrong = L().Post("/api/AccountAPI?userid=" + a + "&password=wrong");
  // The ordinary message, and not "Too many", shows that the password was really compared. In
  // FailedLoginsAreThrottled the member's own limit refuses even the right password.
  EXPECT_EQ(wrong.Json()["message"], "Invalid user id or password") << "slowed, yet checked";
}

}  // namespace ludo::account::e2e
