/*
 * Checks the texts SFSExt makes from data objects and events, then the log line and burst counting
 * of SFS::FireExtensionResponseReceived. The dump tests need no runtime and compare complete
 * strings, spaces and line ends included. The response tests move a test clock by hand, since both
 * the logged time and the burst count depend on it.
 */
#include "client/realtime/sfs_ext.h"

#include <gtest/gtest.h>

#include "client/realtime/sfs.h"
#include "client/realtime/tests/log_capture.h"
#include "engine/testing/test_runtime.h"

namespace ludo {
namespace {

TEST(SFSExtTest, DumpsEveryKindOneLineAKeyInKeyOrder) {
  DataObject o;
  o.PutInt("count", 3);
  o.PutBool("ok", true);
  o.PutText("name", "ann");
  o.PutIntArray("seats", {1, 2});
  o.PutTextArray("names", {"a", "b"});
  o.PutDoubleArray("empty", {});
  o.Put("bytes", std::vector<std::int8_t>{7});
  // Keys come out in the order they were put, not sorted. An array puts its header on one line and
  // each element on its own, so an empty array leaves just the header.
  EXPECT_EQ(SFSExt::GetDumpFull(o),
            "[int] count: 3\n"
            "[bool] ok: true\n"
            "[text] name: ann\n"
            "[int_array] seats: \n1\n2\n"
            "[text_array] names: \na\nb\n"
            "[double_array] empty: \n"
            "[byte_array] bytes: \n7\n");
  EXPECT_EQ(SFSExt::GetDumpFull(DataObject{}), "");
}

TEST(SFSExtTest, EventDumpListsTheParametersInOrder) {
  RealtimeEvent e;
  e.kind = RealtimeEventKind::kConnection;
  e.success = false;
  e.error_message = "refused";
  // This dump begins with a line break and ends without one, so it can follow directly after a log
  // text.
  EXPECT_EQ(SFSExt::GetDumpFull(e), "\nType: connection\nParams: \nsuccess false\nerrorMessage refused");
}

TEST(SFSExtTest, GetStringIsEmptyForAnEmptyOrMissingKey) {
  DataObject o;
  o.PutText("message", "hi");
  EXPECT_EQ(SFSExt::GetString(o, "message"), "hi");
  EXPECT_EQ(SFSExt::GetString(o, ""), "");
  EXPECT_EQ(SFSExt::GetString(o, "other"), "");
  EXPECT_EQ(SFSExt::GetCollectionDump({}), "");
}

class ResponseLogTest : public ::testing::Test {
 protected:
  void SetUp() override { SFS::ResetState(); }
  void TearDown() override { SFS::ResetState(); }
  testing::TestRuntime rt{0.05};
};

TEST_F(ResponseLogTest, ResponseLineCarriesTheTimeSinceSceneLoadAsMinutesAndSeconds) {
  // 75.4 seconds are one minute and 15.4 seconds; the fraction is dropped, which gives 01:15.
  rt.Advance(75.4);
  testing::LogCapture log;
  DataObject o;
  o.PutInt("index", 1);
  RealtimeRoom room;
  room.id = 4;
  room.name = "T1";
  SFS::FireExtensionResponseReceived("burst", o, room);
  // The whole response reaches the log as a single entry, although its text contains line breaks.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "Ext Response: burst[Room: T1][01:15]\nPramas:\n[int] index: 1\n");
  EXPECT_EQ(SFS::prevCmd, "burst");
}

TEST_F(ResponseLogTest, AGapOfATenthOfASecondStartsTheBurstCountAgain) {
  int bursts = 0;
  const EventToken token = SFS::BulkResponsesReceived.Add([&] { ++bursts; });
  rt.Advance(1);
  // Eleven quick responses, a longer gap, then eleven more: no burst (each run counts to 10).
  for (int run = 0; run < 2; ++run) {
    for (int i = 0; i < 11; ++i) {
      // Steps of 0.0625 and 0.125 lie on either side of the tenth of a second and are exact in
      // binary, so rounding cannot blur the limit.
      if (i > 0) rt.StepBy(0.0625);
      SFS::FireExtensionResponseReceived("x", DataObject{}, std::nullopt);
    }
    rt.StepBy(0.125);
  }
  EXPECT_EQ(bursts, 0);
  // Twelve quick ones: one burst, at the twelfth.
  for (int i = 0; i < 12; ++i) {
    // The gap that closed the second run makes the first response here start from 0. The eleventh
    // brings the count to 10, which is still quiet, and the twelfth passes it.
    SFS::FireExtensionResponseReceived("x", DataObject{}, std::nullopt);
    EXPECT_EQ(bursts, i == 11 ? 1 : 0) << i;
    rt.StepBy(0.0625);
  }
  // The listener refers to the local bursts, so it is removed before that variable goes away.
  SFS::BulkResponsesReceived.Remove(token);
}

}  // namespace
}  // namespace ludo
