// The facade's guards that answer without the network.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

// Every test runs with a client factory that hands out nothing and counts how often it is asked.
class SFSOfflineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SFS::ResetState();
    SFS::SetClientFactory([this]() -> std::unique_ptr<RealtimeClient> {
      ++clients_made;
      return nullptr;  // nothing here may reach a client
    });
  }
  void TearDown() override {
    SFS::ResetState();
    // The factory captures this fixture, so it is taken out before the fixture is destroyed.
    SFS::SetClientFactory(nullptr);
  }
  testing::TestRuntime rt;
  int clients_made = 0;
};

TEST_F(SFSOfflineTest, OfflineModeConnectsAndDisconnectsAtOnceWithoutAClient) {
  SFS::OfflineMode = true;
  int successes = 0;
  // No frame is stepped in this test, so both callbacks must have run by the time their calls
  // return.
  SFS::Connect([&] { ++successes; });
  EXPECT_TRUE(SFS::connected());
  SFS::Disconnect([&] { ++successes; });
  EXPECT_FALSE(SFS::connected());
  EXPECT_EQ(successes, 2);
  EXPECT_EQ(SFS::loggedInUsername(), "");
  EXPECT_EQ(SFS::currentZone(), "");
}

// The host object outlives a disconnect: the second Connect finds it again, so the creation line
// is logged once over both connects. It belongs to the persistent scene rather than to an ordinary
// one.
TEST_F(SFSOfflineTest, ConnectMakesThePersistentSessionHostOnce) {
  testing::LogCapture log;
  SFS::OfflineMode = true;
  SFS::Connect();
  SFS::Disconnect();
  SFS::Connect();
  GameObject* host = GameObject::Find("SFS");
  ASSERT_NE(host, nullptr);
  EXPECT_EQ(host->GetComponent<SFS>(), SFS::SFSObj);
  EXPECT_EQ(host->scene(), &rt.runtime().scenes().persistent());
  int made = 0;
  // The comparison adds 1 for each line equal to the whole text.
  for (const std::string& line : log.lines) made += line == "SFS Object not found, creating new one.";
  EXPECT_EQ(made, 1);
}

TEST_F(SFSOfflineTest, GuardsAnswerAtOnceWithTheirTexts) {
  std::string failure;
  const auto record = [&](const std::string& text) { failure = text; };
  struct Case {
    const char* name;
    std::function<void()> call;
    const char* text;
  };
  const Case cases[] = {
      {"switch zone", [&] { SFS::SwitchZone("LudoGame", nullptr, record); }, "No user logged in"},
      {"reconnect", [&] { SFS::Reconnect(nullptr, record); }, "NoUserLoggedIn"},
      {"extension", [&] { SFS::CallExtension("echo", DataObject{}, nullptr, record); }, "No user logged in"},
      {"join", [&] { SFS::JoinRoom("The Lobby", nullptr, record); }, "No user logged in"},
      {"leave none", [&] { SFS::LeaveRoom(std::nullopt, nullptr, record); }, "Null Request"},
  };
  for (const Case& c : cases) {
    // Clearing the text first keeps an answer from the previous case from passing for this one.
    failure.clear();
    c.call();
    EXPECT_EQ(failure, c.text) << c.name;
  }
  // The refused extension call must not leave a request behind.
  EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
}

TEST_F(SFSOfflineTest, LogoutAndDisconnectWhileDisconnectedSucceedAtOnce) {
  testing::LogCapture log;
  int successes = 0;
  // Being disconnected already counts as success for both calls, so the failure callback fails the
  // test if it ever runs.
  SFS::Logout([&] { ++successes; }, [](const std::string&) { ADD_FAILURE() << "never called"; });
  SFS::Disconnect([&] { ++successes; });
  EXPECT_EQ(successes, 2);
  EXPECT_FALSE(SFS::userLoggedIn);
  EXPECT_TRUE(log.Has("Skipping, Not connected to server"));
  EXPECT_TRUE(log.Has("Skipping, already disconnected."));
  // Neither call may ask the factory for a client just to find out that there is nothing to close.
  EXPECT_EQ(clients_made, 0);
}

}  // namespace
}  // namespace ludo
