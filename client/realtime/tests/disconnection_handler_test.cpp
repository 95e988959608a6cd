/*
 * Checks when a DisconnectionHandler starts its loss routine: one frame after activation, on a
 * resume, and on a reported loss. A recording subclass replaces the routine and keeps each reason,
 * so the tests compare plain lists of strings. They steer the handler through the static SFS state
 * and the runtime's pause event, and step frames by hand where the timing matters.
 */
#include "client/realtime/disconnection_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/realtime/sfs.h"
#include "engine/game_object.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

// Records the reasons its loss routine was started with.
class RecordingHandler : public DisconnectionHandler {
 public:
  std::vector<std::string> losses;

 protected:
  // The co_return makes this a coroutine although it never waits. The error comes by value, so the
  // coroutine holds its own copy.
  Routine OnConnectionLost_c(std::string error) override {
    losses.push_back(error);
    co_return;
  }
};

class DisconnectionHandlerTest : public ::testing::Test {
 protected:
  // SFS state is static and would outlast a test, so it is reset on both sides of each one.
  void SetUp() override { SFS::ResetState(); }
  void TearDown() override { SFS::ResetState(); }
  RecordingHandler* Attach() { return GameObject::Create("Watch")->AddComponent<RecordingHandler>(); }
  testing::TestRuntime rt;
};

TEST_F(DisconnectionHandlerTest, ActivationChecksOneFrameLater) {
  for (const bool connected : {false, true}) {
    SFS::connectedToServer = connected;
    RecordingHandler* handler = Attach();
    EXPECT_TRUE(handler->losses.empty());
    rt.Step();
    EXPECT_EQ(handler->losses, connected ? std::vector<std::string>{}
                                         : std::vector<std::string>{"UNKNOWN"});
    // The handler of the first pass is removed before the second begins, so each pass watches one
    // handler.
    GameObject::Destroy(&handler->gameObject());
    rt.Step();
  }
}

TEST_F(DisconnectionHandlerTest, OnlyAResumeWhileDisconnectedChecks) {
  SFS::connectedToServer = true;
  RecordingHandler* handler = Attach();
  rt.Step();
  // The event's argument is true for a pause and false for a resume. Of the three calls only the
  // last, a resume while disconnected, may add a reason.
  rt.runtime().onApplicationPause.Invoke(false);
  SFS::connectedToServer = false;
  rt.runtime().onApplicationPause.Invoke(true);
  EXPECT_TRUE(handler->losses.empty());
  rt.runtime().onApplicationPause.Invoke(false);
  EXPECT_EQ(handler->losses, std::vector<std::string>{"UNKNOWN"});
}

TEST_F(DisconnectionHandlerTest, ReportedLossesReachItWhileActiveOnly) {
  SFS::connectedToServer = true;
  RecordingHandler* handler = Attach();
  // No frame has been stepped since Attach, so this reason comes from the event and not from the
  // activation check.
  SFS::FireConnectionLostEvent("server closed");
  handler->gameObject().SetActive(false);
  SFS::FireConnectionLostEvent("while off");
  rt.runtime().onApplicationPause.Invoke(false);
  EXPECT_EQ(handler->losses, std::vector<std::string>{"server closed"});
}

}  // namespace
}  // namespace ludo
