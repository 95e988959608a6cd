/*
 * Runs both frame decoders over encoded and hand-made bytes and compares the reason text word for
 * word. Client cases sit in one table under lowered limits, built by Frame through EncodeFrame or
 * given as raw bytes; server frames get one round trip and one refusal.
 */
#include "proto/frame_codec.h"

#include <gtest/gtest.h>

namespace ludo::codec {
namespace {

struct FrameCase {
  const char* name;
  std::string bytes;
  const char* reason;  // nullptr: the frame must pass
};

// Takes a plain function pointer, so the builder lambdas cannot capture anything.
std::string Frame(void (*build)(wire::ClientMessage*)) {
  wire::ClientMessage m;
  build(&m);
  return EncodeFrame(m);
}

TEST(FrameCodec, ClientFramesAreCheckedFieldByField) {
  Limits limits;
  // The oversized case has 257 bytes against this 256 and must give the size reason, which shows
  // that the length is judged before parsing. Limits not set here keep their defaults.
  limits.max_frame_bytes = 256;
  limits.max_name_bytes = 8;
  limits.max_text_bytes = 16;
  limits.max_user_variables = 2;
  const FrameCase cases[] = {
      {"login", Frame([](wire::ClientMessage* m) { m->mutable_login()->set_user_name("ann"); }), nullptr},
      {"garbage", std::string("\xff\xff\xff\xff", 4), "malformed frame"},
      {"empty", std::string(), "frame without a request"},
      {"oversized", std::string(257, '\0'), "frame larger than 256 bytes"},
      {"long user", Frame([](wire::ClientMessage* m) { m->mutable_login()->set_user_name("ninechars"); }),
       "user name longer than 8 bytes"},
      {"long password", Frame([](wire::ClientMessage* m) { m->mutable_login()->set_password(std::string(17, 'p')); }),
       "password longer than 16 bytes"},
      {"long room", Frame([](wire::ClientMessage* m) { m->mutable_join_room()->set_name("ninechars"); }),
       "room name longer than 8 bytes"},
      {"negative leave", Frame([](wire::ClientMessage* m) { m->mutable_join_room()->set_room_to_leave(-1); }),
       "negative room id"},
      {"no command", Frame([](wire::ClientMessage* m) { m->mutable_extension(); }), "empty command name"},
      {"bad params",
       Frame([](wire::ClientMessage* m) {
         // A command name is needed first: without it the frame is refused as "empty command name"
         // and params are not reached.
         m->mutable_extension()->set_cmd("x");
         m->mutable_extension()->mutable_params()->add_entries()->set_key("k");
       }),
       "key 'k' has no value"},
      {"long chat", Frame([](wire::ClientMessage* m) { m->mutable_public_message()->set_text(std::string(17, 'c')); }),
       "message longer than 16 bytes"},
      {"too many vars",
       Frame([](wire::ClientMessage* m) {
         for (const char* n : {"a", "b", "c"}) {
           // Three complete variables against a limit of 2, so the count is the only fault.
           auto* v = m->mutable_set_user_variables()->add_variables();
           v->set_name(n);
           v->mutable_value()->set_bool_value(true);
         }
       }),
       "more than 2 user variables"},
      {"var without value",
       Frame([](wire::ClientMessage* m) { m->mutable_set_user_variables()->add_variables()->set_name("a"); }),
       "variable 'a' has no value"},
      {"unnamed var",
       Frame([](wire::ClientMessage* m) {
         m->mutable_set_user_variables()->add_variables()->mutable_value()->set_int_value(1);
       }),
       "empty variable name"},
  };
  for (const FrameCase& c : cases) {
    wire::ClientMessage out;
    // Fresh for each case, so a text left by an earlier refusal cannot satisfy this one's
    // comparison.
    std::string error;
    bool ok = DecodeClientFrame(c.bytes, limits, &out, &error);
    if (c.reason == nullptr) {
      EXPECT_TRUE(ok) << c.name << ": " << error;
    } else {
      EXPECT_FALSE(ok) << c.name;
      EXPECT_EQ(error, c.reason) << c.name;
    }
  }
}

TEST(FrameCodec, ServerFramesRoundTrip) {
  wire::ServerMessage m;
  m.mutable_extension()->set_cmd("echo");
  m.mutable_extension()->set_room_id(3);
  wire::ServerMessage out;
  std::string error;
  ASSERT_TRUE(DecodeServerFrame(EncodeFrame(m), Limits{}, &out, &error)) << error;
  EXPECT_EQ(out.extension().cmd(), "echo");
  EXPECT_EQ(out.extension().room_id(), 3);
  // out still holds the echo event here; parsing clears it first, so the empty frame leaves no
  // event and is refused.
  EXPECT_FALSE(DecodeServerFrame("", Limits{}, &out, &error));
  EXPECT_EQ(error, "frame without an event");
}

}  // namespace
}  // namespace ludo::codec
