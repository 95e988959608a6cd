// Data objects: the typed key-value payloads of extension commands, user variables and messages.
//
// A `DataObject` is an ordered list of keys, each holding one `DataValue` of a fixed kind: a flag,
// a byte, a short, an int, a long, a float, a double, a text, an array of any of those, a nested
// object, or a nested array of mixed values. Keys are case-sensitive and keep the order in which
// they were first put; putting a key again replaces its value in place. The type is plain data
// (copyable, comparable) and knows nothing of the network: the client and the game server both use
// it, and the wire conversion lives in proto/data_codec.h.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ludo {

class DataValue;

// The kinds a value can have. The order is the variant's index order in `DataValue`.
enum class DataKind {
  kBool, kByte, kShort, kInt, kLong, kFloat, kDouble, kText,
  kBoolArray, kByteArray, kShortArray, kIntArray, kLongArray, kFloatArray, kDoubleArray, kTextArray,
  kObject, kArray,
};

// A stable lower-case name per kind ("bool", "int", "text_array", "object", ...), for log dumps.
std::string_view DataKindName(DataKind kind);

// An ordered list of keyed values.
class DataObject {
 public:
  // Puts `value` under `key`: replaces the value in place when the key exists, else appends.
  void Put(std::string_view key, DataValue value);
  void PutBool(std::string_view key, bool v);
  void PutInt(std::string_view key, std::int32_t v);
  void PutLong(std::string_view key, std::int64_t v);
  void PutDouble(std::string_view key, double v);
  void PutText(std::string_view key, std::string v);
  void PutIntArray(std::string_view key, std::vector<std::int32_t> v);
  void PutDoubleArray(std::string_view key, std::vector<double> v);
  void PutTextArray(std::string_view key, std::vector<std::string> v);
  void PutObject(std::string_view key, DataObject v);

  // Removes `key`; false when it was not there.
  bool Remove(std::string_view key);

  bool Contains(std::string_view key) const;
  // The value under `key`, or nullptr when absent. Valid until the object is next changed.
  const DataValue* Find(std::string_view key) const;
  // The value under `key` when it is present and of type T (one of the alternatives of DataValue),
  // else nullptr.
  template <class T>
  const T* Get(std::string_view key) const;

  // Readers that never fail: the value under `key`, or `fallback` when absent or of another kind.
  bool GetBool(std::string_view key, bool fallback = false) const;
  std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
  double GetDouble(std::string_view key, double fallback = 0.0) const;
  std::string GetText(std::string_view key, std::string fallback = {}) const;
  std::vector<std::int32_t> GetIntArray(std::string_view key) const;
  std::vector<std::string> GetTextArray(std::string_view key) const;

  // Keys in order, and the value at a position (0 <= i < size()).
  const std::vector<std::string>& Keys() const { return keys_; }
  const DataValue& ValueAt(std::size_t i) const;
  std::size_t size() const { return keys_.size(); }
  bool empty() const { return keys_.empty(); }

  bool operator==(const DataObject& other) const;

 private:
  std::vector<std::string> keys_;
  std::vector<DataValue> values_;  // parallel to keys_
};

// An ordered list of values of any kinds (the nested "array" kind).
class DataArray {
 public:
  void Add(DataValue value);
  const std::vector<DataValue>& Values() const { return values_; }
  std::size_t size() const;
  bool operator==(const DataArray& other) const;

 private:
  std::vector<DataValue> values_;
};

// One value of one kind.
class DataValue {
 public:
  using Variant = std::variant<bool, std::int8_t, std::int16_t, std::int32_t, std::int64_t, float,
                               double, std::string, std::vector<bool>, std::vector<std::int8_t>,
                               std::vector<std::int16_t>, std::vector<std::int32_t>,
                               std::vector<std::int64_t>, std::vector<float>, std::vector<double>,
                               std::vector<std::string>, DataObject, DataArray>;

  DataValue() : v_(false) {}
  template <class T>
    requires std::is_constructible_v<Variant, T&&> &&
             (!std::is_same_v<std::remove_cvref_t<T>, DataValue>)
  DataValue(T&& v) : v_(std::forward<T>(v)) {}  // NOLINT: implicit on purpose
  DataValue(const char* text) : v_(std::string(text)) {}  // NOLINT: a text, not a flag

  DataKind kind() const { return static_cast<DataKind>(v_.index()); }
  const Variant& variant() const { return v_; }
  template <class T>
  const T* As() const { return std::get_if<T>(&v_); }

  // The value as log text: numbers and flags plainly ("true", "42", "1.5"), texts as they are,
  // arrays and objects in brackets.
  std::string ToText() const;

  bool operator==(const DataValue& other) const { return v_ == other.v_; }

 private:
  Variant v_;
};

template <class T>
const T* DataObject::Get(std::string_view key) const {
  const DataValue* v = Find(key);
  return v ? v->As<T>() : nullptr;
}

}  // namespace ludo
