/*
 * Drives an SFSChatBox wired by hand to an input field and a text, without a server. Messages go
 * straight into OnNewPublicMsg, and the tests read the stored list and the rendered text to see
 * what was accepted and shown. The sending and toggling tests follow the panel's active state
 * together with the field, which must be empty after each send and after hiding.
 */
#include "client/realtime/sfs_chat_box.h"

#include <gtest/gtest.h>

#include "client/realtime/sfs.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"

namespace ludo {
namespace {

RealtimeRoom MakeRoom(int id, std::string name) {
  RealtimeRoom room;
  room.id = id;
  room.name = std::move(name);
  return room;
}

class SFSChatBoxTest : public ::testing::Test {
 protected:
  // The box gets its input field and text here, as no scene supplies them; both objects are
  // children of the panel that the box shows and hides.
  void SetUp() override {
    SFS::ResetState();
    GameObject* panel = GameObject::Create("Chat");
    box = panel->AddComponent<SFSChatBox>();
    box->msgInputField = GameObject::Create("Input", panel)->AddComponent<InputField>();
    box->recentMessagesText = GameObject::Create("Messages", panel)->AddComponent<Text>();
    box->recentMessagesText->transform().sizeDelta = {600, 400};
  }
  void TearDown() override { SFS::ResetState(); }

  testing::TestRuntime rt;
  SFSChatBox* box = nullptr;
};

TEST_F(SFSChatBoxTest, ShowsTheNewestFiftyOfSixtyMessages) {
  for (int i = 0; i < 60; ++i) box->OnNewPublicMsg("ann", "m" + std::to_string(i), std::nullopt);
  // All 60 messages stay stored and only the text is cut: 60 - 50 = 10, so it runs from m10 to
  // m59, oldest first.
  EXPECT_EQ(box->recentMessages.size(), 60u);
  std::string expected;
  for (int i = 10; i < 60; ++i) expected += "<b>ann</b> : m" + std::to_string(i) + "\n";
  EXPECT_EQ(box->recentMessagesText->text, expected);
  EXPECT_EQ(box->recentMessagesText->transform().localPosition, (Vec3{0, 500, 0}));
}

// Rooms are matched by id and not by name: id 3 is accepted under the name "renamed", while id 4
// is refused despite the equal name "T1". A message without a room is accepted as well.
TEST_F(SFSChatBoxTest, TakesMessagesWithoutRoomOrForItsOwnRoomOnly) {
  box->sfsRoom = MakeRoom(3, "T1");
  box->OnNewPublicMsg("ann", "other room", MakeRoom(4, "T1"));  // same name, another room
  box->OnNewPublicMsg("bob", "own room", MakeRoom(3, "renamed"));
  box->OnNewPublicMsg("cid", "no room", std::nullopt);
  EXPECT_EQ(box->recentMessagesText->text, "<b>bob</b> : own room\n<b>cid</b> : no room\n");

  box->sfsRoom.reset();
  box->OnNewPublicMsg("ann", "room message to a panel without room", MakeRoom(3, "T1"));
  // The count is still the two messages accepted above, so a panel without a room refuses a
  // message that has one.
  EXPECT_EQ(box->recentMessages.size(), 2u);
}

TEST_F(SFSChatBoxTest, SendingKeepsThePanelOpenUnlessShyAndAnEmptyTextOnlyHides) {
  struct Case {
    bool shy;
    std::string typed;
    bool open_after;
  };
  // The third case shows that an empty text closes the panel even when it is not shy.
  const Case cases[] = {{false, "hello", true}, {true, "hello", false}, {false, "", false}};
  for (const Case& c : cases) {
    // A case may leave the panel hidden, as the shy one does, so each begins by showing it again.
    box->Show();
    ASSERT_TRUE(box->msgInputField->isFocused());
    box->shy = c.shy;
    box->msgInputField->SetText(c.typed);
    box->SendNewMsg();
    EXPECT_EQ(box->gameObject().activeSelf(), c.open_after) << c.shy << " '" << c.typed << "'";
    EXPECT_EQ(box->msgInputField->text(), "");
  }
}

TEST_F(SFSChatBoxTest, ToggleFlipsThePanelAndHidingClearsTheField) {
  box->msgInputField->SetText("draft");
  box->Toggle();
  // SetUp leaves the panel active, so the first toggle hides it and drops the draft.
  EXPECT_FALSE(box->gameObject().activeSelf());
  EXPECT_EQ(box->msgInputField->text(), "");
  box->Toggle();
  EXPECT_TRUE(box->gameObject().activeSelf());
}

}  // namespace
}  // namespace ludo
