// libFuzzer target: the client's reading of account-server answers into records. The input is one
// answer body, read as the login, registration, match-begin and match-result records, and as a
// bare-array list of a record with every field kind. Nothing may throw, crash or leak; a record is
// read exactly when the answer is one JSON object, and every field holds its member's value when
// the member has the field's type and stays empty otherwise.
#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/account/json_record.h"
#include "client/account/login_manager.h"
#include "client/account/match_begin.h"
#include "client/account/match_result.h"

namespace {

using nlohmann::json;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "broken promise: %s\n", what);
  std::abort();
}

// What a field of each kind should hold after reading member `name` of `object`.
const json* Member(const json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
std::string TextOf(const json& object, const char* name) {
  const json* m = Member(object, name);
  return m && m->is_string() ? m->get<std::string>() : std::string();
}
bool BoolOf(const json& object, const char* name) {
  const json* m = Member(object, name);
  return m && m->is_boolean() && m->get<bool>();
}
const json& Sub(const json& object, const char* name) {
  static const json kNone;
  const json* m = Member(object, name);
  return m ? *m : kNone;
}
bool SameNumber(double field, const json& object, const char* name) {
  const json* m = Member(object, name);
  double want = m && m->is_number() ? m->get<double>() : 0.0;
  return field == want || (field != field && want != want);
}

// A record with every field kind the reader knows.
struct Leaf {
  std::string name;
  template <typename V>
  void Map(V& v) {
    v("name", name);
  }
};
struct Entry {
  std::string name;
  int level = 0;
  double amount = 0;
  bool active = false;
  Leaf leaf;
  std::optional<Leaf> maybe;
  std::vector<Leaf> leaves;
  template <typename V>
  void Map(V& v) {
    v("name", name);
    v("level", level);
    v("amount", amount);
    v("active", active);
    v("leaf", leaf);
    v("maybe", maybe);
    v("leaves", leaves);
  }
};

void CheckEntry(const Entry& e, const json& j) {
  Check(e.name == TextOf(j, "name") && e.active == BoolOf(j, "active"), "an entry's text and flag");
  Check(SameNumber(e.amount, j, "amount"), "an entry's number");
  const json* level = Member(j, "level");
  if (!level || !level->is_number_integer()) {
    Check(e.level == 0, "a level that is no whole number stays 0");
  } else if (level->is_number_unsigned() ? level->get<std::uint64_t>() <= INT_MAX
                                         : level->get<std::int64_t>() >= INT_MIN && level->get<std::int64_t>() <= INT_MAX) {
    Check(e.level == level->get<int>(), "a whole number within int is taken");
  }
  Check(e.leaf.name == TextOf(Sub(j, "leaf"), "name"), "a nested record");
  const json* maybe = Member(j, "maybe");
  Check(e.maybe.has_value() == (maybe && maybe->is_object()), "an optional record is there exactly for an object");
  const json* leaves = Member(j, "leaves");
  Check(e.leaves.size() == (leaves && leaves->is_array() ? leaves->size() : 0), "one leaf per array entry");
}

template <typename T>
std::optional<T> Read(std::string_view text, bool object) {
  std::string error;
  std::optional<T> record = ludo::ReadRecord<T>(text, &error);
  Check(record.has_value() == object, "a record is read exactly from one JSON object");
  if (!record) Check(!error.empty(), "an unreadable answer says why");
  return record;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // The JSON reader stops at a NUL byte as at the end; the answer readers refuse such a text.
  json parsed = json::parse(text, nullptr, /*allow_exceptions=*/false);
  const bool valid = !parsed.is_discarded() && text.find('\0') == std::string_view::npos;
  const bool object = valid && parsed.is_object();

  if (auto login = Read<ludo::LoginManager::LoadloginData>(text, object)) {
    Check(login->success == TextOf(parsed, "success") && login->message == TextOf(parsed, "message") &&
              login->token == TextOf(parsed, "token"),
          "the login answer's texts");
  }
  if (auto signup = Read<ludo::LoginManager::LoadSignUpData>(text, object)) {
    const json& d = Sub(parsed, "Data");
    Check(signup->success == TextOf(parsed, "success") && signup->Data.userid == TextOf(d, "userid") &&
              signup->Data.uid == TextOf(d, "uid") && signup->Data.IsActive == BoolOf(d, "IsActive") &&
              SameNumber(signup->Data.amount, d, "amount"),
          "the registration answer's nested record");
  }
  if (auto begin = Read<ludo::MatchBegin::LoadGameLogin>(text, object)) {
    Check(begin->pool == TextOf(parsed, "pool"), "the match-begin answer's pool");
  }
  if (auto result = Read<ludo::MatchResult::LoadData>(text, object)) {
    Check(result->message == TextOf(parsed, "message"), "the match-result answer's message");
  }
  if (auto entry = Read<Entry>(text, object)) CheckEntry(*entry, parsed);

  std::string error;
  auto list = ludo::ReadList<Entry>(text, &error);
  Check(list.has_value() == valid, "a list is read exactly from an answer that is JSON by itself");
  if (!list) {
    Check(!error.empty(), "an unreadable list says why");
    return 0;
  }
  Check(list->Items.size() == (parsed.is_array() ? parsed.size() : 0), "one item per array entry");
  for (std::size_t i = 0; i < list->Items.size(); ++i) CheckEntry(list->Items[i], parsed[i]);
  return 0;
}
