// Extension requests against the real game server's test extension: answers, "dbResult" refusals,
// pending requests, the 50-second time-out in game time, and the burst detector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "tests/e2e/realtime/sfs_e2e_fixture.h"

namespace ludo::testing {
namespace {

// The tests start with ann logged into LudoGame and no room joined; a test that needs a room joins
// it itself.
class SFSExtensionsTest : public SFSE2ETest {
 protected:
  void SetUp() override {
    SFSE2ETest::SetUp();
    LoginAs("ann", "LudoGame");
  }
};

TEST_F(SFSExtensionsTest, AnswersAreSuccessesUnlessDbResultIsFalse) {
  struct Case {
    const char* cmd;
    const char* failure;  // "" when the answer is a success
  };
  // "echo" sends the parameters back, so its answer must equal {a: 1}. The other two must reach
  // the failure callback with exactly these texts.
  const Case cases[] = {
      {"echo", ""},
      {"fail", "refused on purpose"},
      {"nope", "unknown command"},
  };
  for (const Case& c : cases) {
    DataObject params;
    params.PutInt("a", 1);
    std::optional<DataObject> answer;
    std::string failure;
    SFS::CallExtension(c.cmd, params, [&](const DataObject& o, const SFS::Room&) { answer = o; },
                       [&](const std::string& e) { failure = e; });
    // No frame has run yet, so the request has to be registered inside CallExtension itself. Each
    // turn settles its request fully, which is why the count is one here and zero at the end of
    // every turn.
    ASSERT_EQ(SFS::pendingExtensionRequests.size(), 1u);
    ASSERT_TRUE(StepUntil([&] { return answer || !failure.empty(); })) << c.cmd;
    EXPECT_EQ(failure, c.failure) << c.cmd;
    EXPECT_EQ(answer.has_value(), std::string(c.failure).empty()) << c.cmd;
    if (answer) {
      EXPECT_EQ(*answer, params);
    }
    EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
  }
}

TEST_F(SFSExtensionsTest, ListenersHearAResponseBeforeTheWaitingRequestsInSendingOrder) {
  std::vector<std::string> order;
  const EventToken token = SFS::ExtensionResponseReceived.Add(
      [&](const std::string& cmd, const DataObject&, const SFS::Room&) { order.push_back("event " + cmd); });
  // Both calls use the command "late", and waiting requests are matched by command, not by
  // individual call. The answer after 100 ms therefore settles the second call too, whose callback
  // reads 100 and not its own 3000.
  DataObject first;
  first.PutInt("delayMs", 100);
  DataObject second;
  second.PutInt("delayMs", 3000);
  SFS::CallExtension("late", first, [&](const DataObject& o, const SFS::Room&) {
    order.push_back("first " + std::to_string(o.GetInt("delayMs")));
  }, nullptr);
  SFS::CallExtension("late", second, [&](const DataObject& o, const SFS::Room&) {
    order.push_back("second " + std::to_string(o.GetInt("delayMs")));
  }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return order.size() >= 3; }));
  // One answer resolved both; the later answer finds nobody waiting.
  EXPECT_EQ(order, (std::vector<std::string>{"event late", "first 100", "second 100"}));
  EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
  // The listener captures order by reference, so it has to go before order does.
  SFS::ExtensionResponseReceived.Remove(token);
}

TEST_F(SFSExtensionsTest, ARoomRequestIsNotAnsweredByAZoneAnswerAndTimesOutAfterFiftySeconds) {
  const RealtimeRoom room = Join("Table1");
  LogCapture log;
  DataObject slow;
  // The server counts this delay in real time, while the request's time-out runs in game time. The
  // manual clock can thus pass 50 s long before the 10 s answer is due.
  slow.PutInt("delayMs", 10000);
  std::string failure;
  SFS::CallExtension("late", slow, room, [](const DataObject&, const SFS::Room&) { ADD_FAILURE() << "answered"; },
                     [&](const std::string& e) { failure = e; });
  DataObject quick;
  quick.PutInt("delayMs", 0);
  bool zone_answered = false;
  // Without a room this is a zone request. Its answer has the same command as the waiting room
  // request but carries no room, so it must leave that one pending.
  SFS::CallExtension("late", quick, std::nullopt,
                     [&](const DataObject&, const SFS::Room& r) { zone_answered = !r.has_value(); }, nullptr);
  const double sent_at = rt.runtime().time().game_time;
  ASSERT_TRUE(StepUntil([&] { return zone_answered; }));
  ASSERT_EQ(SFS::pendingExtensionRequests.size(), 1u);
  EXPECT_EQ(failure, "");

  // Game time used up while waiting is subtracted. If the zone answer took 0.2 s, this advances
  // 49.3 s and stands at 49.5 s after sending, still inside the limit; the next second crosses 50.
  rt.Advance(49.5 - (rt.runtime().time().game_time - sent_at));
  EXPECT_EQ(failure, "");
  rt.Advance(1);
  EXPECT_EQ(failure, "Timeout");
  EXPECT_TRUE(log.Has("Ext Request Timeout: late"));
  EXPECT_TRUE(SFS::pendingExtensionRequests.empty());
}

TEST_F(SFSExtensionsTest, TheTimeOutOfAnEarlierRequestEndsAYoungerOneWithTheSameCommand) {
  const RealtimeRoom room = Join("Table1");
  std::vector<std::string> failures;
  DataObject never;  // the extension answers after the test has ended
  never.PutInt("delayMs", 10000);
  SFS::CallExtension("late", never, room, nullptr, [&](const std::string& e) { failures.push_back("old " + e); });
  rt.Advance(49);
  SFS::CallExtension("late", never, room, nullptr, [&](const std::string& e) { failures.push_back("young " + e); });
  // The old request is now 50.1 s old and the young one only 1.1 s. Both fail, oldest first,
  // because the time-out ends the requests that share its command and room, whatever their age.
  rt.Advance(1.1);
  EXPECT_EQ(failures, (std::vector<std::string>{"old Timeout", "young Timeout"}));
}

TEST_F(SFSExtensionsTest, TwelveQuickAnswersRaiseOneBurstAndElevenNone) {
  int bursts = 0;
  int responses = 0;
  const EventToken bulk = SFS::BulkResponsesReceived.Add([&] { ++bursts; });
  const EventToken each = SFS::ExtensionResponseReceived.Add(
      [&](const std::string&, const DataObject&, const SFS::Room&) { ++responses; });
  // Each pair is the number of answers and the bursts expected from them. Running 12 first also
  // checks that its answers are not counted towards the 11 that follow.
  const std::pair<int, int> cases[] = {{12, 1}, {11, 0}};
  for (const auto& [count, expected] : cases) {
    bursts = responses = 0;
    rt.Advance(0.5);  // well apart from any earlier answer
    DataObject params;
    params.PutInt("count", count);
    SFS::SendExtensionRequest("burst", params);
    // The condition is tested between frames, so the burst must be raised no later than the frame
    // that delivers the last answer.
    ASSERT_TRUE(StepUntil([&] { return responses == count; })) << count;
    EXPECT_EQ(bursts, expected) << count;
  }
  SFS::BulkResponsesReceived.Remove(bulk);
  SFS::ExtensionResponseReceived.Remove(each);
}

TEST_F(SFSExtensionsTest, BlockedEventsRaiseNothingAndResolveNothing) {
  int raised = 0;
  const EventToken each = SFS::ExtensionResponseReceived.Add(
      [&](const std::string&, const DataObject&, const SFS::Room&) { ++raised; });
  int arrived = 0;  // seen on the client itself, past the facade
  // This handler proves that the answer really came in. Without it, raised == 0 could just mean
  // that the server had not answered yet.
  SFS::sfs()->AddEventHandler(RealtimeEventKind::kExtensionResponse, [&](const RealtimeEvent&) { ++arrived; });
  SFS::blockEvents = true;
  bool answered = false;
  SFS::CallExtension("echo", DataObject{}, [&](const DataObject&, const SFS::Room&) { answered = true; }, nullptr);
  ASSERT_TRUE(StepUntil([&] { return arrived == 1; }));
  EXPECT_EQ(raised, 0);
  EXPECT_FALSE(answered);
  // A blocked answer is dropped for the waiting request as well, which stays pending.
  EXPECT_EQ(SFS::pendingExtensionRequests.size(), 1u);
  SFS::ExtensionResponseReceived.Remove(each);
}

}  // namespace
}  // namespace ludo::testing
