// The "Login" scene as a member uses it: fields typed and buttons pressed by their object paths,
// answers scripted on the fake HTTP client.
#include "scenes/login/login_scene.h"

#include <gtest/gtest.h>

#include "client/account/login_manager.h"
#include "client/account/testing/account_test_bed.h"
#include "engine/ui/button.h"
#include "engine/ui/input_field.h"

namespace ludo {
namespace {

using testing::AccountTestBed;

// The fixture loads the scene into its own bed. The helpers below find objects by path and take no
// bed, so tests that build a fresh bed for each case can use them too.
class LoginSceneTest : public ::testing::Test {
 protected:
  LoginSceneTest() {
    RegisterLoginScene(bed_.runtime.runtime().scenes());
    bed_.Load("Login");
  }

  // A missing object is recorded as a failure but does not stop the test, so callers still have to
  // handle null.
  static GameObject* At(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    EXPECT_NE(object, nullptr) << path;
    return object;
  }
  static void Type(const std::string& path, const std::string& text) {
    if (GameObject* object = At(path)) object->GetComponent<InputField>()->SetText(text);
  }
  // The assertions here leave only this helper, not the calling test. A button that refuses the
  // press also fails, so a test that expects a refusal calls the component's Click itself.
  static void Click(const std::string& path) {
    GameObject* object = At(path);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->GetComponent<Button>()->Click()) << path;
  }
  // Looks at the whole hierarchy, so an active object under a hidden parent counts as not shown. A
  // missing object gives false as well.
  static bool Shown(const std::string& path) {
    GameObject* object = GameObject::Find(path);
    return object && object->activeInHierarchy();
  }

  void LogIn(const std::string& id, const std::string& password) {
    Type("Login/LoginPanel/UserId", id);
    Type("Login/LoginPanel/Password", password);
    Click("Login/LoginPanel/LoginButton");
  }

  // The defaults make a registration that passes every check; a case changes just the values it is
  // about.
  struct Form {
    std::string username = "asha1";
    std::string password = "Secret1";
    std::string confirm = "Secret1";
    std::string firstname = "Asha";
    int termsPresses = 1;
  };
  // Starts from the login form, because the first press is on its sign-up link.
  void Register(const Form& form) {
    Click("Login/LoginPanel/SignUpLink");
    Type("Login/SignUpPanel/UserName", form.username);
    Type("Login/SignUpPanel/Password", form.password);
    Type("Login/SignUpPanel/ConfirmPassword", form.confirm);
    Type("Login/SignUpPanel/FirstName", form.firstname);
    Type("Login/SignUpPanel/LastName", "Rao Devi");
    Type("Login/SignUpPanel/Mobile", "98 0000");
    Type("Login/SignUpPanel/Email", "a@b.org");
    // Each press flips the tick, so one press accepts the terms and two leave them unaccepted.
    for (int i = 0; i < form.termsPresses; ++i) Click("Login/SignUpPanel/TermsBox");
    Click("Login/SignUpPanel/SignUpButton");
  }

  AccountTestBed bed_;
};

TEST_F(LoginSceneTest, LoginFieldChecksComeFirstAndSendNothing) {
  struct Case {
    const char* id;
    const char* password;
    const char* toast;
  };
  // With both fields empty only the username toast is expected, which fixes the order of the two
  // checks.
  for (const Case& c : {Case{"", "", "Enter username"}, Case{"", "pw", "Enter username"},
                        Case{"LL1", "", "Enter Password"}}) {
    // A new bed per case starts with no toasts and no sent requests, so the exact comparisons
    // below see this case alone.
    AccountTestBed bed;
    RegisterLoginScene(bed.runtime.runtime().scenes());
    bed.Load("Login");
    LogIn(c.id, c.password);
    EXPECT_EQ(bed.Toasts(), std::vector<std::string>{c.toast}) << c.id << "/" << c.password;
    EXPECT_TRUE(bed.http.sent().empty());
  }
}

TEST_F(LoginSceneTest, LoginSendsTheTypedValuesInAFormBody) {
  // The values hold characters with a meaning in a form body. Unescaped, the password p&ss=w/rd
  // would split at the & into two fields; escaped it is p%26ss%3Dw%2Frd, and the space in the id
  // becomes a plus.
  LogIn("LL 100", "p&ss=w/rd");
  ASSERT_EQ(bed_.http.sent().size(), 1u);
  const auto& sent = bed_.http.sent()[0];
  EXPECT_EQ(sent.request.method, HttpMethod::kPost);
  EXPECT_EQ(sent.url_as_sent, "http://accounts.test/api/AccountAPI");
  EXPECT_EQ(sent.request.body, "userid=LL+100&password=p%26ss%3Dw%2Frd");
  EXPECT_EQ(sent.request.content_type, "application/x-www-form-urlencoded");
  EXPECT_EQ(AccountTestBed::Header(sent, "SecretKey"), AccountTestBed::kSecret);
  // No session token exists before the login, so the header must be absent and not merely empty.
  EXPECT_EQ(AccountTestBed::Header(sent, "Authorization"), std::nullopt);
  EXPECT_EQ(UserData::username, "LL 100") << "set before the answer";
}

TEST_F(LoginSceneTest, LoginAnswers) {
  struct Case {
    const char* name;
    HttpResponse answer;
    bool lobby;
    const char* toast;  // null: the reader's description
  };
  // Success is the exact text "true": "True" counts as a refusal and shows the server's message.
  // The status comes before the body, so a 500 fails even with a success body and a token.
  const Case cases[] = {
      {"accepted", FakeHttpClient::Answer(200, R"({"success":"true","message":"Login successful","token":"T1"})"),
       true, ""},
      {"True is not true", FakeHttpClient::Answer(200, R"({"success":"True","message":"Login successful"})"), false,
       "Login successful"},
      {"refused", FakeHttpClient::Answer(200, R"({"success":"false","message":"Invalid user id or password"})"),
       false, "Invalid user id or password"},
      {"status 500 with a success body",
       FakeHttpClient::Answer(500, R"({"success":"true","message":"m","token":"T2"})"), false,
       "API error please check"},
      {"no connection", FakeHttpClient::TransferFailure("Couldn't connect"), false, "API error please check"},
      {"empty answer", FakeHttpClient::Answer(200, ""), false, nullptr},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    RegisterLoginScene(bed.runtime.runtime().scenes());
    bed.Load("Login");
    SessionToken::Set("an earlier member's token");  // a new login never speaks for the last member
    LogIn("LL100001", "pw1");
    bed.http.QueueAnswer(c.answer);
    bed.runtime.Step();
    // The toasts are read before the second step, since by the end of it an accepted login has
    // replaced this scene with the lobby.
    std::vector<std::string> toasts = bed.Toasts();
    bed.runtime.Step();
    EXPECT_EQ(bed.SceneName(), c.lobby ? "Lobby" : "Login") << c.name;
    // The refused cases expect an empty token, so the earlier member's token must be gone even
    // when the new login fails.
    EXPECT_EQ(SessionToken::Get(), c.lobby ? "T1" : "") << c.name;
    EXPECT_EQ(UserData::username, "LL100001") << c.name;
    if (c.lobby) {
      EXPECT_TRUE(toasts.empty()) << c.name;
    } else if (c.toast) {
      EXPECT_EQ(toasts, std::vector<std::string>{c.toast}) << c.name;
    } else {
      ASSERT_EQ(toasts.size(), 1u) << c.name;
      // Only a fragment is matched, because the rest of the wording belongs to the JSON reader.
      EXPECT_NE(toasts[0].find("parse error"), std::string::npos) << toasts[0];
    }
  }
}

TEST_F(LoginSceneTest, RegistrationChecksInOrderOnlyTheFirstFailureShows) {
  struct Case {
    const char* name;
    Form form;
    const char* toast;
  };
  // Each row passes the checks of the rows above it and fails the next one. The name "asha" is
  // refused and "asha1" passes, so five characters are enough. The row without a password also has
  // a differing confirmation "x", which shows that the empty password is reported first.
  const Case cases[] = {
      {"everything empty", Form{"", "", "", "", 0}, "enter username"},
      {"four characters", Form{"asha", "", "", "", 0}, "Username should be of more character!"},
      {"no password", Form{"asha1", "", "x", "", 0}, "enter password"},
      {"confirmation differs in case", Form{"asha1", "Secret1", "secret1", "", 0}, "Password should be same"},
      {"no first name", Form{"asha1", "Secret1", "Secret1", "", 0}, "enter firstname"},
      {"terms unticked", Form{"asha1", "Secret1", "Secret1", "Asha", 0}, "Check T&C"},
      {"terms pressed twice", Form{"asha1", "Secret1", "Secret1", "Asha", 2}, "Check T&C"},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    RegisterLoginScene(bed.runtime.runtime().scenes());
    bed.Load("Login");
    Register(c.form);
    EXPECT_EQ(bed.Toasts(), std::vector<std::string>{c.toast}) << c.name;
    EXPECT_TRUE(bed.http.sent().empty()) << c.name;
  }
}

TEST_F(LoginSceneTest, ARegisteredMemberLogsInWithTheAssignedId) {
  Register(Form{});
  ASSERT_EQ(bed_.http.sent().size(), 1u);
  EXPECT_EQ(bed_.http.sent()[0].url_as_sent, "http://accounts.test/api/AccountAPI/User_Register");
  // The key is spelled sponser_id in the request, and it is sent with an empty value when no
  // sponsor was entered.
  EXPECT_EQ(bed_.http.sent()[0].request.body,
            "username=asha1&sponser_id=&firstname=Asha&lastname=Rao+Devi&password=Secret1&email=a%40b.org&mobile=98+0000");
  EXPECT_EQ(bed_.http.sent()[0].request.method, HttpMethod::kPost);
  bed_.http.QueueAnswer(FakeHttpClient::Answer(
      200, R"({"success":"true","message":"Registration successful","Data":{"uid":"17","userid":"LL100017",)"
           R"("firstname":"Asha","amount":12.5,"email":"a@b.org","IsActive":false,"IsSponser":false}})"));
  // One step handles the answer and already sends the login that follows, hence two requests
  // below.
  bed_.runtime.Step();
  EXPECT_EQ(UserData::username, "LL100017");
  EXPECT_EQ(UserData::userId, "17");
  EXPECT_EQ(UserData::amount, 12.5);
  ASSERT_EQ(bed_.http.sent().size(), 2u);
  EXPECT_EQ(bed_.http.sent()[1].url_as_sent, "http://accounts.test/api/AccountAPI");
  // The login uses the id the server assigned, not the typed name asha1, together with the
  // password from the form, as the answer carries none.
  EXPECT_EQ(bed_.http.sent()[1].request.body, "userid=LL100017&password=Secret1");
  bed_.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"true","message":"ok","token":"T"})"));
  bed_.runtime.Step(2);
  EXPECT_EQ(bed_.SceneName(), "Lobby");
}

TEST_F(LoginSceneTest, ARefusedOrUnreadableRegistrationChangesNothing) {
  struct Case {
    HttpResponse answer;
    std::vector<std::string> toasts;
  };
  // An empty list means that no toast may appear. Only the server's own refusal is shown; the bad
  // status and the failed transfer stay silent here, unlike in a login.
  const Case cases[] = {
      {FakeHttpClient::Answer(200, R"({"success":"false","message":"Sponsor id X is not a member"})"),
       {"Sponsor id X is not a member"}},
      {FakeHttpClient::Answer(400, "Malformed query"), {}},
      {FakeHttpClient::TransferFailure("refused"), {}},
  };
  for (const Case& c : cases) {
    AccountTestBed bed;
    RegisterLoginScene(bed.runtime.runtime().scenes());
    bed.Load("Login");
    Register(Form{});
    bed.http.QueueAnswer(c.answer);
    bed.runtime.Step(2);
    EXPECT_EQ(bed.Toasts(), c.toasts);
    EXPECT_EQ(bed.http.sent().size(), 1u) << "no login follows";
    // The typed name asha1 must not be left behind as the member's id.
    EXPECT_EQ(UserData::username, "");
    EXPECT_FALSE(UserData::userId);
  }
}

TEST_F(LoginSceneTest, TheSponsorAnswerSetsWhetherTheIdIsEditableAndItsTextIsSentEither) {
  Click("Login/LoginPanel/SignUpLink");
  auto* sponsor = At("Login/SignUpPanel/SponsorId")->GetComponent<InputField>();
  EXPECT_TRUE(sponsor->readOnly);
  EXPECT_TRUE(Shown("Login/SignUpPanel/SponsorQuestionButton/Arrow"));
  Click("Login/SignUpPanel/SponsorQuestionButton");
  EXPECT_TRUE(Shown("Login/SignUpPanel/SponsorQuestion"));
  EXPECT_FALSE(Shown("Login/SignUpPanel/SponsorQuestionButton/Arrow"));
  Click("Login/SignUpPanel/SponsorQuestion/Yes");
  EXPECT_FALSE(sponsor->readOnly);
  EXPECT_FALSE(Shown("Login/SignUpPanel/SponsorQuestion"));
  // Typing goes through the field itself, which respects readOnly: this text is accepted, while
  // "more" below is ignored once the answer is No.
  sponsor->Type("LL100001");
  Click("Login/SignUpPanel/SponsorQuestionButton");
  Click("Login/SignUpPanel/SponsorQuestion/No");
  EXPECT_TRUE(sponsor->readOnly);
  sponsor->Type("more");
  // Answering No locks the field but does not clear it, so the id typed earlier stays and is sent
  // with the registration.
  EXPECT_EQ(sponsor->text(), "LL100001");
  // Back to the login form first, because Register begins by pressing its sign-up link.
  Click("Login/SignUpPanel/LoginLink");
  Register(Form{});
  ASSERT_EQ(bed_.http.sent().size(), 1u);
  EXPECT_NE(bed_.http.sent()[0].request.body.find("&sponser_id=LL100001&"), std::string::npos);
}

TEST_F(LoginSceneTest, OnlyTheChosenAvatarShowsItsIndicator) {
  Click("Login/LoginPanel/SignUpLink");
  // One digit per avatar in order, so "0100" means that only the second indicator is visible.
  // Comparing the whole string also catches an old indicator left on.
  auto indicators = [] {
    std::string shown;
    for (int i = 1; i <= 4; ++i) shown += Shown("Login/SignUpPanel/Avatars/Avatar" + std::to_string(i) + "/Indicator") ? '1' : '0';
    return shown;
  };
  EXPECT_EQ(indicators(), "0000");
  // Before a choice the selection is -1; afterwards it is the number in the object's name, counted
  // from 1.
  EXPECT_EQ(LoginManager::instance_->playerProfileSelection, -1);
  Click("Login/SignUpPanel/Avatars/Avatar2");
  EXPECT_EQ(indicators(), "0100");
  Click("Login/SignUpPanel/Avatars/Avatar4");
  EXPECT_EQ(indicators(), "0001");
  EXPECT_EQ(LoginManager::instance_->playerProfileSelection, 4);
}

TEST_F(LoginSceneTest, LeavingTheSceneDropsAPendingLogin) {
  LogIn("LL1", "pw");
  // The scene is left before the answer is queued. If the request were still alive, the answer
  // would store the token T and the checks below would fail.
  bed_.Load("Screen");
  bed_.http.QueueAnswer(FakeHttpClient::Answer(200, R"({"success":"true","token":"T"})"));
  bed_.runtime.Step(2);
  EXPECT_EQ(bed_.SceneName(), "Screen");
  EXPECT_FALSE(SessionToken::Has());
}

TEST_F(LoginSceneTest, TheLoginButtonShowsALoginUnderWayAndCannotBePressedTwice) {
  GameObject* button = At("Login/LoginPanel/LoginButton");
  Text* caption = button->FindChild("Text")->GetComponent<Text>();
  // The caption is remembered and not written out, so the last check holds whatever the button's
  // idle text is.
  const std::string idle = caption->text;
  LogIn("LL100001", "pw1");
  for (int frame = 0; frame < 600; ++frame) bed_.runtime.Step();  // a server that does not answer
  EXPECT_EQ(caption->text, "Logging in...");
  EXPECT_FALSE(button->GetComponent<Button>()->Click()) << "a second press is refused";
  EXPECT_EQ(bed_.http.sent().size(), 1u) << "one login request";

  // A failed transfer ends the login without leaving the scene, so the same button is still there
  // to inspect.
  bed_.http.QueueAnswer(FakeHttpClient::TransferFailure("Couldn't connect"));
  bed_.runtime.Step(2);
  EXPECT_EQ(caption->text, idle) << "the button is back once the login has ended";
  EXPECT_TRUE(button->GetComponent<Button>()->interactable);
}

}  // namespace
}  // namespace ludo
