// Reading account-server answers into plain records, by JSON member name.
//
// A record lists its fields once, in a member template that names each field by its JSON member:
//
//   struct LoadloginData {
//     std::string success, message;
//     template <typename V> void Map(V& v) { v("success", success); v("message", message); }
//   };
//
// ReadRecord<T>(text) parses `text` as one JSON object and copies every member into the field of the
// same name (case-sensitive). Members the record lacks are ignored; fields the answer lacks keep
// their empty value (empty text, 0, false, no nested record, empty list). A member of another JSON
// type than its field's (a number or the literal true for a text field) leaves the field empty too.
// Field kinds: std::string, double, int, bool, a nested record, std::optional of a record, and
// std::vector of records (an entry that is not an object gives an empty entry).
//
// An answer that is not one JSON object (an empty text, an error page, a bare array) cannot be read:
// ReadRecord returns nullopt and, when asked, the JSON reader's description of what is wrong.
// Nothing throws out of here.
#pragma once

#include <concepts>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace ludo {

class JsonFieldReader;

template <typename T>
concept JsonRecord = std::default_initializable<T> && requires(T& record, JsonFieldReader& reader) {
  record.Map(reader);
};

// Copies members of one JSON object into the fields a record names.
class JsonFieldReader {
 public:
  explicit JsonFieldReader(const nlohmann::json& object) : object_(object) {}

  template <typename Field>
  void operator()(const char* name, Field& field) {
    auto it = object_.find(name);
    if (it != object_.end()) Read(*it, field);
  }

  static void Read(const nlohmann::json& value, std::string& field) {
    if (value.is_string()) field = value.get<std::string>();
  }
  static void Read(const nlohmann::json& value, double& field) {
    if (value.is_number()) field = value.get<double>();
  }
  static void Read(const nlohmann::json& value, int& field) {
    if (value.is_number_integer()) field = value.get<int>();
  }
  static void Read(const nlohmann::json& value, bool& field) {
    if (value.is_boolean()) field = value.get<bool>();
  }
  template <JsonRecord T>
  static void Read(const nlohmann::json& value, T& field) {
    if (!value.is_object()) return;
    JsonFieldReader reader(value);
    field.Map(reader);
  }
  template <JsonRecord T>
  static void Read(const nlohmann::json& value, std::optional<T>& field) {
    if (!value.is_object()) return;
    field.emplace();
    Read(value, *field);
  }
  template <JsonRecord T>
  static void Read(const nlohmann::json& value, std::vector<T>& field) {
    if (!value.is_array()) return;
    for (const auto& entry : value) {
      T item;
      Read(entry, item);
      field.push_back(std::move(item));
    }
  }

 private:
  const nlohmann::json& object_;
};

// Parses the whole of `text` as one JSON value; nullopt (with the reader's description in `*error`)
// otherwise. A NUL byte anywhere makes the text unreadable: the JSON reader would stop there and take
// what came before it for the whole answer.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string* error);

// Parses `text` as one JSON object; nullopt (with the reader's description in `*error`) otherwise.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string* error);

template <JsonRecord T>
std::optional<T> ReadRecord(std::string_view text, std::string* error = nullptr) {
  std::optional<nlohmann::json> object = ParseJsonObject(text, error);
  if (!object) return std::nullopt;
  T record;
  JsonFieldReader::Read(*object, record);
  return record;
}

// The list wrapping of answers that are a bare JSON array: they are read as {"Items": <answer>}
// onto a record whose only field is `Items`. An answer that is not an array gives an empty `Items`.
// The answer is parsed on its own and its value read onto `Items`, so only an answer that is JSON by
// itself can be read (a text such as `[],"Items":[{}]` cannot bring items of its own).
template <JsonRecord Entry>
struct ListAnswer {
  std::vector<Entry> Items;
  template <typename V>
  void Map(V& v) {
    v("Items", Items);
  }
};

template <JsonRecord Entry>
std::optional<ListAnswer<Entry>> ReadList(std::string_view text, std::string* error = nullptr) {
  std::optional<nlohmann::json> answer = ParseJson(text, error);
  if (!answer) return std::nullopt;
  ListAnswer<Entry> list;
  JsonFieldReader::Read(*answer, list.Items);
  return list;
}

}  // namespace ludo
