/*
 * Stores typed key-value data in two parallel vectors and turns it into log text. The Put helpers
 * wrap their argument in a DataValue and go through Put, the one place that adds entries, while
 * typed getters go through Get and Find. Lookups scan the keys in order, so their cost grows with
 * the number of keys. ToText recurses through nested objects and arrays.
 */
#include "base/data_object.h"

#include <algorithm>
#include <sstream>

namespace ludo {
namespace {

// Indexed by DataKind, so the order must match both the enum and the variant's alternatives. The
// assertion below catches a differing count, but not two names swapped.
constexpr std::string_view kKindNames[] = {
    "bool",       "byte",        "short",       "int",         "long",
    "float",      "double",      "text",        "bool_array",  "byte_array",
    "short_array", "int_array",  "long_array",  "float_array", "double_array",
    "text_array", "object",      "array",
};
static_assert(std::size(kKindNames) == std::variant_size_v<DataValue::Variant>);

template <class T>
void AppendScalar(std::ostringstream& out, const T& v) {
  if constexpr (std::is_same_v<T, bool>) {
    out << (v ? "true" : "false");
  } else if constexpr (std::is_same_v<T, std::int8_t>) {
    // An int8_t streams as a character, so 65 would print as A without the cast.
    out << static_cast<int>(v);
  } else {
    out << v;
  }
}

}  // namespace

std::string_view DataKindName(DataKind kind) {
  auto i = static_cast<std::size_t>(kind);
  // A number outside the enum gives "unknown" instead of reading past the table.
  return i < std::size(kKindNames) ? kKindNames[i] : "unknown";
}

void DataObject::Put(std::string_view key, DataValue value) {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (it != keys_.end()) {
    // A key's position in keys_ is also its value's position, so replacing here keeps the order
    // and may change the value's kind.
    values_[static_cast<std::size_t>(it - keys_.begin())] = std::move(value);
    return;
  }
  keys_.emplace_back(key);
  values_.push_back(std::move(value));
}

void DataObject::PutBool(std::string_view key, bool v) { Put(key, DataValue(v)); }
void DataObject::PutInt(std::string_view key, std::int32_t v) { Put(key, DataValue(v)); }
void DataObject::PutLong(std::string_view key, std::int64_t v) { Put(key, DataValue(v)); }
void DataObject::PutDouble(std::string_view key, double v) { Put(key, DataValue(v)); }
void DataObject::PutText(std::string_view key, std::string v) { Put(key, DataValue(std::move(v))); }
void DataObject::PutIntArray(std::string_view key, std::vector<std::int32_t> v) {
  Put(key, DataValue(std::move(v)));
}
void DataObject::PutDoubleArray(std::string_view key, std::vector<double> v) {
  Put(key, DataValue(std::move(v)));
}
void DataObject::PutTextArray(std::string_view key, std::vector<std::string> v) {
  Put(key, DataValue(std::move(v)));
}
void DataObject::PutObject(std::string_view key, DataObject v) { Put(key, DataValue(std::move(v))); }

bool DataObject::Remove(std::string_view key) {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (it == keys_.end()) return false;
  // The index is taken before the erase, which invalidates the iterator. Both vectors must lose
  // the same position, or later keys would pair with the wrong values.
  auto i = it - keys_.begin();
  keys_.erase(it);
  values_.erase(values_.begin() + i);
  return true;
}

bool DataObject::Contains(std::string_view key) const {
  return std::find(keys_.begin(), keys_.end(), key) != keys_.end();
}

const DataValue* DataObject::Find(std::string_view key) const {
  auto it = std::find(keys_.begin(), keys_.end(), key);
  if (it == keys_.end()) return nullptr;
  // Points into values_, so a Put that grows the vector or a Remove can leave the pointer
  // dangling.
  return &values_[static_cast<std::size_t>(it - keys_.begin())];
}

bool DataObject::GetBool(std::string_view key, bool fallback) const {
  const bool* v = Get<bool>(key);
  return v ? *v : fallback;
}

std::int32_t DataObject::GetInt(std::string_view key, std::int32_t fallback) const {
  const std::int32_t* v = Get<std::int32_t>(key);
  return v ? *v : fallback;
}

double DataObject::GetDouble(std::string_view key, double fallback) const {
  // The stored kind must match exactly, with no numeric conversion: a value put with PutInt gives
  // the fallback here.
  const double* v = Get<double>(key);
  return v ? *v : fallback;
}

std::string DataObject::GetText(std::string_view key, std::string fallback) const {
  const std::string* v = Get<std::string>(key);
  return v ? *v : std::move(fallback);
}

std::vector<std::int32_t> DataObject::GetIntArray(std::string_view key) const {
  const auto* v = Get<std::vector<std::int32_t>>(key);
  // An absent key, another kind and a stored empty array all read as an empty vector; Contains or
  // Get tells them apart.
  return v ? *v : std::vector<std::int32_t>{};
}

std::vector<std::string> DataObject::GetTextArray(std::string_view key) const {
  const auto* v = Get<std::vector<std::string>>(key);
  return v ? *v : std::vector<std::string>{};
}

// Throws std::out_of_range for a position at or past size().
const DataValue& DataObject::ValueAt(std::size_t i) const { return values_.at(i); }

bool DataObject::operator==(const DataObject& other) const {
  // Order counts: the same pairs put in another order compare unequal. Kinds count too, so int 1
  // differs from long 1.
  return keys_ == other.keys_ && values_ == other.values_;
}

std::size_t DataArray::size() const { return values_.size(); }

void DataArray::Add(DataValue value) { values_.push_back(std::move(value)); }

bool DataArray::operator==(const DataArray& other) const { return values_ == other.values_; }

std::string DataValue::ToText() const {
  std::ostringstream out;
  std::visit(
      [&out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, DataObject>) {
          out << '{';
          for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out << ", ";
            // Nested values come back through ToText, so an object holding an int array prints
            // like {a: [1, 2]}. Texts get no quotes or escapes, which makes this unfit for parsing
            // back.
            out << v.Keys()[i] << ": " << v.ValueAt(i).ToText();
          }
          out << '}';
        } else if constexpr (std::is_same_v<T, DataArray>) {
          out << '[';
          for (std::size_t i = 0; i < v.size(); ++i) out << (i ? ", " : "") << v.Values()[i].ToText();
          out << ']';
        } else if constexpr (std::is_same_v<T, std::string>) {
          // Must be tested before the generic begin() branch, since a string has begin() too and
          // would print as a list of characters.
          out << v;
        } else if constexpr (requires { v.begin(); }) {
          out << '[';
          bool first = true;
          for (const auto& e : v) {
            if (!first) out << ", ";
            first = false;
            // Iterating a vector<bool> gives proxy objects; the cast to value_type turns them into
            // real bools, so AppendScalar prints true or false.
            AppendScalar(out, static_cast<typename T::value_type>(e));
          }
          out << ']';
        } else {
          AppendScalar(out, v);
        }
      },
      v_);
  return out.str();
}

}  // namespace ludo
