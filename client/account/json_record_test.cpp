/*
 * Checks the record and list readers on literal JSON texts, using two small records that between
 * them cover the supported field kinds. One group of tests looks at what lands in the fields,
 * including what stays empty; the other feeds texts that must be refused and expects a description
 * with the refusal.
 */
#include "client/account/json_record.h"

#include <gtest/gtest.h>

namespace ludo {
namespace {

struct Entry {
  std::string name;
  template <typename V>
  void Map(V& v) {
    v("name", name);
  }
};

// Has one field for each kind of value the reader can fill. The numbers and the flag need their
// initializers, since a member the answer lacks is never written and would otherwise be
// indeterminate.
struct Sample {
  std::string text;
  double number = 0;
  int count = 0;
  bool flag = false;
  Entry nested;
  std::optional<Entry> maybe;
  std::vector<Entry> list;
  template <typename V>
  void Map(V& v) {
    v("text", text);
    v("number", number);
    v("count", count);
    v("flag", flag);
    v("nested", nested);
    v("maybe", maybe);
    v("list", list);
  }
};

// "Text" differs from "text" only in case and comes last, so a reader that ignored case would
// overwrite "a b" with "other case".
TEST(JsonRecordTest, CopiesMembersByExactNameAndIgnoresTheRest) {
  auto read = ReadRecord<Sample>(
      R"({"text":"a b","number":2.5,"count":7,"flag":true,"nested":{"name":"n"},"maybe":{"name":"m"},)"
      R"("list":[{"name":"x"},{"name":"y","extra":1}],"unknown":[1,2],"Text":"other case"})");
  ASSERT_TRUE(read);
  EXPECT_EQ(read->text, "a b");
  EXPECT_EQ(read->number, 2.5);
  EXPECT_EQ(read->count, 7);
  EXPECT_TRUE(read->flag);
  EXPECT_EQ(read->nested.name, "n");
  ASSERT_TRUE(read->maybe);
  EXPECT_EQ(read->maybe->name, "m");
  ASSERT_EQ(read->list.size(), 2u);
  EXPECT_EQ(read->list[1].name, "y");
}

// Missing members, and members of another JSON type than their field's, leave the empty value.
TEST(JsonRecordTest, MissingOrMistypedMembersLeaveFieldsEmpty) {
  // The second text gives every field a near miss: 1.5 is a number but no integer, "true" is text
  // rather than a boolean, and the list gets a bare object instead of an array.
  for (const char* text : {"{}", R"({"text":true,"number":"2","count":1.5,"flag":"true","nested":[],)"
                                 R"("maybe":"x","list":{"name":"x"}})"}) {
    auto read = ReadRecord<Sample>(text);
    ASSERT_TRUE(read) << text;
    EXPECT_EQ(read->text, "") << text;
    EXPECT_EQ(read->number, 0) << text;
    EXPECT_EQ(read->count, 0) << text;
    EXPECT_FALSE(read->flag) << text;
    EXPECT_EQ(read->nested.name, "") << text;
    EXPECT_FALSE(read->maybe) << text;
    EXPECT_TRUE(read->list.empty()) << text;
  }
}

TEST(JsonRecordTest, AnythingButOneObjectIsUnreadableWithTheReadersDescription) {
  // Two stages refuse these: "[]", "\"text\"" and "12" are valid JSON and fail the object check,
  // while the others fail in the parser, "{} {}" because of the text after the first object.
  for (const char* text : {"", " ", "<html>error</html>", "[]", "\"text\"", "12", "{\"a\":1", "{} {}"}) {
    std::string error;
    EXPECT_FALSE(ReadRecord<Sample>(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(JsonRecordTest, ListWrappingGivesItemsOnlyForAnArray) {
  struct Case {
    const char* answer;
    std::size_t items;
  };
  // The last case counts 1, not 0: an entry of the wrong type still takes its place in the list as
  // an empty record, so positions match the answer's.
  for (const Case& c : {Case{"[]", 0}, Case{R"({"name":"x"})", 0}, Case{R"([{"name":"x"},{"name":"y"}])", 2},
                        Case{R"(["not an object"])", 1}}) {
    auto read = ReadList<Entry>(c.answer);
    ASSERT_TRUE(read) << c.answer;
    EXPECT_EQ(read->Items.size(), c.items) << c.answer;
  }
  EXPECT_FALSE(ReadList<Entry>("")) << "an empty answer cannot be read";
}

// Wrapping the text of the answer let a text that is no JSON add items of its own.
TEST(JsonRecordTest, AListIsReadOnlyFromAnAnswerThatIsJsonByItself) {
  // Pasted into {"Items":...}, the first text would form a valid object with two "Items" members;
  // parsed alone, it fails at the comma after "[]".
  for (const char* text : {R"([],"Items":[{"name":"x"}])", R"(1,"Items":[{}])", "[]}", R"("x"})"}) {
    std::string error;
    EXPECT_FALSE(ReadList<Entry>(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

// Found by fuzzing: the JSON reader ends the text at a NUL byte, so whatever followed went unseen.
TEST(JsonRecordTest, ANulByteMakesAnAnswerUnreadable) {
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length; as a plain C string "{}\0" would shrink to the readable
  // "{}".
  for (std::string_view text : {"{\"text\":\"a\"}\0<html>"sv, "{}\0"sv, "[]\0{}"sv}) {
    std::string error;
    EXPECT_FALSE(ReadRecord<Sample>(text, &error));
    EXPECT_FALSE(error.empty());
    // No error pointer is passed here, which also covers refusal without a place for the
    // description.
    EXPECT_FALSE(ReadList<Entry>(text));
  }
}

}  // namespace
}  // namespace ludo
