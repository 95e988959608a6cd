#include "server/account/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace ludo::account {
namespace {

using Json = nlohmann::ordered_json;

// Every text a member could have stored, written as dump() writes it.
TEST(JsonText, WritesWhatDumpWrites) {
  static constexpr char kControls[] = "nul \0 one \x01 esc \x1b unit \x1f";
  const std::string texts[] = {
      "", "plain", "Asha.Demo@demo.invalid", "quote \" and backslash \\ and slash /",
      "tab\tline\nreturn\rback\bfeed\f", std::string(kControls, sizeof kControls - 1), "del \x7f",
      "\xC3\xA9t\xC3\xA9 \xE0\xA4\xB9\xE0\xA4\xBF\xE0\xA4\x82\xE0\xA4\xA6\xE0\xA5\x80 \xF0\x9F\x8E\xB2",  // é, Hindi, a die
      "\xEF\xBF\xBD already a replacement", "\xF4\x8F\xBF\xBF last code point",
  };
  for (const std::string& t : texts) {
    JsonText w;
    w.Field("k", t);
    EXPECT_EQ(w.Take(), (Json{{"k", t}}.dump())) << t;
  }
  JsonText w;
  w.Begin("income").Field("A", "1").Field("B \"b\"", "2").End().Field("after", "x");
  Json expected{{"income", Json{{"A", "1"}, {"B \"b\"", "2"}}}, {"after", "x"}};
  EXPECT_EQ(w.Take(), expected.dump());
  EXPECT_EQ(w.Field("next", "y").Take(), R"({"next":"y"})") << "Take starts a new object";
  JsonText empty;
  EXPECT_EQ(empty.Begin("e").End().Take(), R"({"e":{}})");
}

// Bytes that are not UTF-8 (dump() would throw) become U+FFFD, one per byte that starts nothing.
TEST(JsonText, ReplacesWhatIsNotUtf8) {
  const struct {
    std::string in, out;
  } cases[] = {
      {"a\xFF" "b", "a\xEF\xBF\xBD" "b"},
      {"\xC3", "\xEF\xBF\xBD"},                                     // cut short
      {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // overlong '/'
      {"\xE0\x80\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // overlong, three bytes
      {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},     // a surrogate
      {"\xF4\x90\x80\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
      {"\xE2\x82", "\xEF\xBF\xBD\xEF\xBF\xBD"},                     // cut short, three bytes
  };
  for (const auto& c : cases) {
    std::string out;
    AppendJsonString(out, c.in);
    EXPECT_EQ(out, "\"" + c.out + "\"") << Json(c.out).dump();
    EXPECT_EQ(Json::parse(out).get<std::string>(), c.out) << "the answer stays valid JSON";
  }
}

}  // namespace
}  // namespace ludo::account
