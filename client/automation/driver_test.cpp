/*
 * Plays short scripts through Driver against scenes built in code, then checks the results in the
 * scene's components, in the text the driver wrote and in the recorded screenshot paths. The
 * fixture owns the runtime and registers the scenes, but each test that runs a script loads its
 * own scene first. RunScript parses the script and then alternates one engine frame with one
 * driver tick until the script ends, fails or uses up its frames. Load errors and failure reports
 * land in the same stream, so a failing assertion can print them.
 */
#include "client/automation/driver.h"

#include <sstream>

#include <gtest/gtest.h>

#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/drag_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

struct DriverTest : ::testing::Test {
  testing::TestRuntime rt;
  std::ostringstream out;
  std::vector<std::string> shots;

  DriverTest() {
    rt.runtime().scenes().Register("Lobby", [](Scene&) {
      GameObject* root = GameObject::Create("Lobby");
      GameObject* label = GameObject::Create("Title", root);
      label->AddComponent<Text>()->text = "Ludo League";
      GameObject* button = GameObject::Create("PlayButton", root);
      button->AddComponent<Image>();
      Text* caption = GameObject::Create("Text", button)->AddComponent<Text>();
      caption->text = "Play";
      // The click changes the caption, so a later expect-text on the button's path proves that the
      // handler ran.
      button->AddComponent<Button>()->onClick.Add([caption] { caption->text = "Playing"; });
      GameObject::Create("Name", root)->AddComponent<InputField>();
      GameObject::Create("Hidden", root)->SetActive(false);
      // Two messages of one name, the older hidden (as toasts are once their time is up).
      GameObject* old = GameObject::Create("Message", root);
      old->AddComponent<Text>()->text = "old";
      old->SetActive(false);
      GameObject::Create("Message", root)->AddComponent<Text>()->text = "new";
    });
    rt.runtime().scenes().Register("Later", [](Scene&) {});
  }

  // Runs the script to its end, one frame per tick; returns whether it passed.
  bool RunScript(const std::string& script, int max_frames = 10000) {
    // The empty string returned here is ScreenshotFn's success value, so a screenshot step passes
    // without writing a file and only its path is kept.
    Driver driver(rt.runtime(), [this](const std::string& path) { shots.push_back(path); return std::string(); },
                  out);
    std::string error;
    if (!driver.Load(script, &error)) {
      out << error;
      return false;
    }
    // The frame comes before the tick because Driver expects to be ticked after each frame.
    // Running out of frames leaves finished() false, so a script that hangs counts as not passed.
    for (int i = 0; i < max_frames && !driver.finished(); ++i) {
      rt.Step();
      driver.Tick();
    }
    return driver.finished() && !driver.failed();
  }
};

TEST_F(DriverTest, ScriptClicksTypesExpectsAndDumps) {
  rt.runtime().scenes().LoadScene("Lobby");
  // Two lines pin down lookup rules: Message must resolve to the active object although the hidden
  // one was created first, and expect-hidden must also pass for Lobby/Nothing, which does not
  // exist.
  EXPECT_TRUE(RunScript(
      "# a member's first steps\n"
      "wait-scene Lobby\n"
      "expect-text Lobby/Title Ludo League\n"
      "click Lobby/PlayButton\n"
      "expect-text Lobby/PlayButton Playing\n"
      "type Lobby/Name Ada Lovelace\n"
      "expect-text Lobby/Name Ada Lovelace\n"
      "expect-hidden Lobby/Hidden\n"
      "expect-text Lobby/Message new\n"
      "expect-hidden Lobby/Nothing\n"
      "expect-visible Lobby/Title\n"
      "advance 2.5\n"
      "screenshot /tmp/x.png\n"
      "dump\n"))
      << out.str();
  EXPECT_EQ(shots, std::vector<std::string>{"/tmp/x.png"});
  EXPECT_NE(out.str().find("PlayButton [button]"), std::string::npos) << out.str();
  EXPECT_GE(rt.runtime().time().game_time, 2.5);
}

TEST_F(DriverTest, FailureNamesTheLineExpectedAndFound) {
  rt.runtime().scenes().LoadScene("Lobby");
  EXPECT_FALSE(RunScript("wait-scene Lobby\nexpect-text Lobby/Title Something else\nclick Lobby/Title\n"));
  EXPECT_NE(out.str().find("line 2"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("expected: \"Something else\""), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("found:    \"Ludo League\""), std::string::npos) << out.str();
}

TEST_F(DriverTest, WaitGivesUpOnlyAfterItsTime) {
  rt.runtime().scenes().LoadScene("Lobby");
  // A wait ends only when its game time and its wall time are both spent. Frames here run unpaced,
  // so many may pass in 0.2 real seconds, and the default cap could stop the loop before the
  // failure is reported.
  EXPECT_FALSE(RunScript("wait-scene Later 0.2\n", 50000000));
  EXPECT_NE(out.str().find("expected: scene Later"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("found:    scene Lobby"), std::string::npos) << out.str();
  EXPECT_GE(rt.runtime().time().game_time, 0.2);
}

TEST_F(DriverTest, LoopsRunTheirCountOrUntilVisibleAndWildcardsClick) {
  rt.runtime().scenes().LoadScene("Lobby");
  int clicks = 0;
  rt.Step();
  GameObject::Find("Lobby/PlayButton")->GetComponent<Button>()->onClick.Add([&clicks] {
    if (++clicks == 3) GameObject::Find("Lobby")->FindChild("Hidden")->SetActive(true);
  });
  // The third click shows Hidden, so the check before the fourth pass ends the first loop at 3 of
  // 10. In the second loop try-click passes without a match and click adds one per pass, giving 3
  // + 2 = 5.
  EXPECT_TRUE(RunScript("repeat 10 until-visible Lobby/Hidden\ntry-click Lobby/Play*\nend\n"
                        "repeat 2\ntry-click Lobby/Nothing*\nclick Lobby/?layButton\nend\n"))
      << out.str();
  EXPECT_EQ(clicks, 5) << "three passes until visible, then two counted ones";
  // Unlike try-click, click fails when nothing matches its pattern.
  EXPECT_FALSE(RunScript("click Lobby/Nothing*\n"));
}

TEST_F(DriverTest, BadScriptsAreRefusedBeforeRunning) {
  for (const char* script : {"jump Lobby\n", "click\n", "wait-scene\n", "repeat 2\nclick A\n", "end\n",
                             "repeat lots\nend\n"}) {
    // A null screenshot function is enough because the driver is never ticked.
    Driver driver(rt.runtime(), nullptr, out);
    std::string error;
    EXPECT_FALSE(driver.Load(script, &error)) << script;
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
  }
}

// Nothing resets this count, so the zero check below relies on no other test clicking the row.
int rowClicks = 0;

// A surface that adds up how far it was dragged and scrolled.
class Surface : public Component, public DragHandler {
 public:
  float dragged = 0, scrolled = 0;
  // The driver moves in several steps, so the parts are summed and the total does not depend on
  // how many there were.
  void OnDrag(Vec2 d) override { dragged += d.y; }
  void OnScroll(Vec2 d) override { scrolled += d.y; }
};

TEST_F(DriverTest, DragAndScrollMoveWhatLiesUnderThePathAsAFingerAndAWheelWould) {
  rt.runtime().scenes().Register("List", [](Scene&) {
    GameObject* root = GameObject::Create("List");
    root->transform().Stretch();
    root->AddComponent<Image>();
    // The surface sits on the row's parent, so drags and wheel turns that start over the row must
    // travel up to it.
    root->AddComponent<Surface>();
    GameObject* row = GameObject::Create("Row", root);
    row->transform().Place({0.5f, 0.5f}, {400, 100});
    row->AddComponent<Image>();
    row->AddComponent<Button>()->onClick.Add([] { ++rowClicks; });
  });
  rt.runtime().scenes().LoadScene("List");
  // The row is 100 high, so the 40-unit drag from its centre is released still over the button,
  // the case most likely to pass for a click. The closing advance leaves frames in which a late
  // click would show.
  EXPECT_TRUE(RunScript("wait-scene List\ndrag List/Row -300\nscroll List/Row 90\ndrag List/Row 40\nadvance 0.1\n"))
      << out.str();
  auto* surface = GameObject::Find("List")->GetComponent<Surface>();
  // The two drags add up with their signs: -300 + 40 = -260. The wheel turn must not count here.
  EXPECT_FLOAT_EQ(surface->dragged, -260);
  EXPECT_FLOAT_EQ(surface->scrolled, 90);
  EXPECT_EQ(rowClicks, 0) << "a drag that starts on a button does not click it";
  EXPECT_FALSE(RunScript("drag List/Row far\n"));
  EXPECT_FALSE(RunScript("drag List/Nothing 10\n"));
}

}  // namespace
}  // namespace ludo
