/*
 * Tests the wire conversion of data objects, the checks on the wire form, and the in-memory types
 * on their own. The round trip runs from ToWire through serialized bytes, CheckDataObject and
 * FromWire, then compares the result with the original. The refusal test walks a table of builders
 * under lowered limits and compares the exact reason text, while a companion test sits right on
 * two limits and must pass.
 */
#include "proto/data_codec.h"

#include <gtest/gtest.h>

namespace ludo::codec {
namespace {

// Holds one entry per kind in the order of the DataKind values, because the round-trip test
// compares each entry's kind number with its index. A new kind needs its entry at the matching
// position and a higher expected count.
ludo::DataObject EveryKind() {
  ludo::DataObject nested;
  nested.PutText("inner", "x");
  ludo::DataArray mixed;
  mixed.Add(std::int32_t{7});
  mixed.Add("seven");
  mixed.Add(nested);

  ludo::DataObject o;
  o.Put("b", true);
  // The byte here and the short on the next line sit at an end of their ranges, so the range check
  // must let both through.
  o.Put("y", std::int8_t{-128});
  o.Put("s", std::int16_t{32767});
  o.Put("i", std::int32_t{-5});
  o.Put("l", std::int64_t{1} << 40);
  o.Put("f", 1.5f);
  o.Put("d", 2.25);
  o.Put("t", "héllo");
  o.Put("ba", std::vector<bool>{true, false});
  o.Put("ya", std::vector<std::int8_t>{1, -1});
  o.Put("sa", std::vector<std::int16_t>{300, -300});
  o.Put("ia", std::vector<std::int32_t>{1, 2, 3});
  o.Put("la", std::vector<std::int64_t>{-(std::int64_t{1} << 50)});
  o.Put("fa", std::vector<float>{0.5f});
  o.Put("da", std::vector<double>{0.25, -8});
  o.Put("ta", std::vector<std::string>{"a", ""});
  o.Put("o", nested);
  o.Put("a", mixed);
  return o;
}

TEST(DataCodec, EveryKindSurvivesTheWireInOrder) {
  ludo::DataObject original = EveryKind();
  ASSERT_EQ(original.size(), 18u);
  wire::DataObject w;
  ToWire(original, &w);
  wire::DataObject reparsed;
  // Going through real bytes makes the check and FromWire work on a parsed message, not on the one
  // ToWire just filled.
  ASSERT_TRUE(reparsed.ParseFromString(w.SerializeAsString()));
  std::string error;
  ASSERT_TRUE(CheckDataObject(reparsed, Limits{}, 1, &error)) << error;
  ludo::DataObject back = FromWire(reparsed);
  EXPECT_EQ(back, original);
  EXPECT_EQ(back.Keys(), original.Keys());
  for (std::size_t i = 0; i < back.size(); ++i) {
    EXPECT_EQ(static_cast<std::size_t>(back.ValueAt(i).kind()), i) << back.Keys()[i];
  }
}

TEST(DataObject, PutReplacesInPlaceAndReadersFallBack) {
  ludo::DataObject o;
  o.PutInt("a", 1);
  o.PutText("b", "x");
  // Putting a flag under an existing key changes the kind but keeps the slot, so the keys stay a,
  // b. Once a is removed, b moves up to index 0.
  o.PutBool("a", true);
  EXPECT_EQ(o.Keys(), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(o.GetBool("a"));
  EXPECT_EQ(o.GetInt("a", -1), -1);  // a flag now, not an int
  EXPECT_EQ(o.GetText("missing", "none"), "none");
  EXPECT_TRUE(o.Remove("a"));
  EXPECT_FALSE(o.Contains("a"));
  EXPECT_EQ(o.ValueAt(0).ToText(), "x");
}

TEST(DataValue, TextOfNumbersArraysAndObjects) {
  EXPECT_EQ(ludo::DataValue(std::int8_t{-3}).ToText(), "-3");
  EXPECT_EQ(ludo::DataValue(true).ToText(), "true");
  EXPECT_EQ(ludo::DataValue(std::vector<std::int32_t>{1, 2}).ToText(), "[1, 2]");
  EXPECT_EQ(ludo::DataValue(std::vector<bool>{true}).ToText(), "[true]");
  ludo::DataObject o;
  o.PutInt("k", 4);
  EXPECT_EQ(ludo::DataValue(o).ToText(), "{k: 4}");
  EXPECT_EQ(DataKindName(ludo::DataKind::kTextArray), "text_array");
}

// Each case builds a wire object that one rule must refuse, and the reason it must give.
struct BadCase {
  const char* name;
  void (*build)(wire::DataObject*);
  const char* reason;
};

void AddInt(wire::DataObject* o, const std::string& key) {
  auto* e = o->add_entries();
  e->set_key(key);
  e->mutable_value()->set_int_value(1);
}

// Sizes sit one past the limits set in RefusesWhatBreaksTheRules: 9 key bytes against 8, 5 keys
// against 4. The reason must match exactly, so an entry should break one rule alone. "no value"
// leaves the field absent, while "no kind" creates it through mutable_value and leaves it empty.
const BadCase kBadCases[] = {
    {"duplicate", [](wire::DataObject* o) { AddInt(o, "a"); AddInt(o, "a"); }, "duplicate key 'a'"},
    {"empty key", [](wire::DataObject* o) { AddInt(o, ""); }, "empty key"},
    {"long key", [](wire::DataObject* o) { AddInt(o, std::string(9, 'k')); }, "key longer than 8 bytes"},
    {"too many keys",
     [](wire::DataObject* o) { for (int i = 0; i < 5; ++i) AddInt(o, "k" + std::to_string(i)); },
     "data object with more than 4 keys"},
    {"no value", [](wire::DataObject* o) { o->add_entries()->set_key("a"); }, "key 'a' has no value"},
    {"no kind", [](wire::DataObject* o) { auto* e = o->add_entries(); e->set_key("a"); e->mutable_value(); },
     "value without a kind"},
    {"long text",
     [](wire::DataObject* o) { auto* e = o->add_entries(); e->set_key("a"); e->mutable_value()->set_text_value(std::string(17, 'x')); },
     "text longer than 16 bytes"},
    {"byte range",
     [](wire::DataObject* o) { auto* e = o->add_entries(); e->set_key("a"); e->mutable_value()->set_byte_value(200); },
     "byte out of range"},
    {"short array range",
     [](wire::DataObject* o) { auto* e = o->add_entries(); e->set_key("a"); e->mutable_value()->mutable_short_array()->add_values(40000); },
     "short out of range"},
    {"long array",
     [](wire::DataObject* o) {
       auto* e = o->add_entries(); e->set_key("a");
       for (int i = 0; i < 5; ++i) e->mutable_value()->mutable_int_array()->add_values(i);
     },
     "array longer than 4 items"},
    {"deep objects",
     [](wire::DataObject* o) {
       // Moves o down into the object just created. With the top object at level 1, three rounds
       // reach levels 2, 3 and 4, one past the limit of 3.
       for (int i = 0; i < 3; ++i) {
         auto* e = o->add_entries(); e->set_key("n");
         o = e->mutable_value()->mutable_object_value();
       }
     },
     "data nested deeper than 3"},
    {"deep arrays",
     [](wire::DataObject* o) {
       auto* e = o->add_entries(); e->set_key("n");
       auto* v = e->mutable_value();
       for (int i = 0; i < 3; ++i) v = v->mutable_array_value()->add_values();
       v->set_int_value(1);
     },
     "data nested deeper than 3"},
};

TEST(DataCodec, RefusesWhatBreaksTheRules) {
  Limits limits;
  limits.max_keys = 4;
  limits.max_name_bytes = 8;
  limits.max_text_bytes = 16;
  limits.max_array_items = 4;
  limits.max_depth = 3;
  for (const BadCase& c : kBadCases) {
    wire::DataObject o;
    c.build(&o);
    std::string error;
    EXPECT_FALSE(CheckDataObject(o, limits, 1, &error)) << c.name;
    EXPECT_EQ(error, c.reason) << c.name;
  }
}

TEST(DataCodec, AcceptsWhatIsJustInsideTheLimits) {
  Limits limits;
  limits.max_keys = 2;
  limits.max_depth = 2;
  wire::DataObject o;
  AddInt(&o, "a");
  auto* e = o.add_entries();
  e->set_key("n");
  // The two objects hold three entries together under a limit of two, which passes because keys
  // are counted per object. This inner object is at level 2, equal to max_depth.
  AddInt(e->mutable_value()->mutable_object_value(), "x");
  std::string error;
  EXPECT_TRUE(CheckDataObject(o, limits, 1, &error)) << error;
}

}  // namespace
}  // namespace ludo::codec
