// The scene-configured controls, where they act without a server.
#include <gtest/gtest.h>

#include "client/realtime/mono_extension_request.h"
#include "client/realtime/mono_sfs_connection.h"
#include "client/realtime/mono_sfs_room.h"
#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

// Members are built in the order of declaration, so rt has to stand before object, whose
// initializer already creates a game object.
class MonoControlsTest : public ::testing::Test {
 protected:
  void SetUp() override { SFS::ResetState(); }
  void TearDown() override { SFS::ResetState(); }
  testing::TestRuntime rt;
  GameObject* object = GameObject::Create("Controls");
};

TEST_F(MonoControlsTest, PayloadPutsTheListsInKindOrderAndALaterKeyWins) {
  auto* request = object->AddComponent<MonoExtensionRequest>();
  request->strings = {{"b", "x"}};
  request->ints = {{"a", 1}, {"dup", 2}};
  request->bools = {{"dup", true}, {"flag", false}};
  request->stringArrays = {{"names", {"p", "q"}}};
  request->doubleArrays = {{"ds", {0.5}}};
  request->intArrays = {{"is", {1, 2}}};
  request->doubles = {{"d", 2.5}};
  const DataObject& built = request->obj();
  // The expected order is bools, ints, doubles, strings, then int, double and string arrays,
  // whatever order the lists were filled in. The key "dup" keeps the place the bools gave it,
  // while its value is the 2 written later by the ints.
  EXPECT_EQ(built.Keys(), (std::vector<std::string>{"dup", "flag", "a", "d", "b", "is", "ds", "names"}));
  EXPECT_EQ(built.GetInt("a"), 1);
  EXPECT_EQ(built.GetText("b"), "x");
  EXPECT_EQ(built.GetInt("dup"), 2);
  EXPECT_EQ(built.GetTextArray("names"), (std::vector<std::string>{"p", "q"}));
  request->ints.clear();
  EXPECT_FALSE(request->obj().Contains("a"));  // every call builds afresh
  // The stored _obj is the result of the latest build, so the cleared key is gone from it as well.
  EXPECT_FALSE(request->_obj->Contains("a"));
}

// The refusal comes before a pending entry is made, so no request is left waiting for an answer
// that cannot arrive.
TEST_F(MonoControlsTest, FireWithoutALoggedInUserSendsNothing) {
  testing::LogCapture log;
  auto* request = object->AddComponent<MonoExtensionRequest>();
  request->key = "echo";
  request->Fire();
  EXPECT_TRUE(log.Has("Aborted. No user logged in, unable to call extension."));
  EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
}

TEST_F(MonoControlsTest, LeaveBeforeAJoinThroughTheComponentLeavesNothing) {
  testing::LogCapture log;
  object->AddComponent<MonoSFSRoom>()->LeaveRoom();
  // Comparing the whole log also proves that SFS::LeaveRoom stopped at its check for an empty
  // room, before its "Leaving the room" line.
  EXPECT_EQ(log.lines, std::vector<std::string>{"Null Leave room request"});
}

TEST_F(MonoControlsTest, QuitAfterDosconnectStillCleansUpInOrder) {
  SFS::OfflineMode = true;
  auto* connection = object->AddComponent<MonoSFSConnection>();
  connection->Connect();
  ASSERT_TRUE(connection->connected);
  connection->Dosconnect();
  EXPECT_FALSE(SFS::connected());
  // The component's own flag stays true after Dosconnect while the facade is already disconnected.
  // That is the state in which quitting must still run the cleanup.
  EXPECT_TRUE(connection->connected);

  // The capture starts only now, so lines from the earlier connect and disconnect cannot satisfy
  // the searches.
  testing::LogCapture log;
  rt.runtime().onApplicationQuit.Invoke();
  const int dashes = log.IndexOf(" -- ");
  // Each search starts at the line found before it. IndexOf includes its starting line, so the
  // strict comparisons below are needed to show that two texts stand on separate lines.
  const int leave = log.IndexOf("Null Leave room request", dashes);
  const int logout = log.IndexOf("Logging out", leave);
  const int disconnect = log.IndexOf("Skipping, already disconnected.", logout);
  EXPECT_GE(dashes, 0);
  EXPECT_GT(disconnect, logout);
  EXPECT_GT(logout, leave);
}

// Unlike the test above, Connect is never called on the component, so quitting must not log even
// the leading dashes.
TEST_F(MonoControlsTest, QuitWithoutOwnConnectDoesNothing) {
  object->AddComponent<MonoSFSConnection>();
  testing::LogCapture log;
  rt.runtime().onApplicationQuit.Invoke();
  EXPECT_TRUE(log.lines.empty());
}

}  // namespace
}  // namespace ludo
