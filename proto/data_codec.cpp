/*
 * Checks data trees in their wire form and converts them to and from the ludo types. Checking and
 * converting are separate passes: `FromWire` tests nothing, and its narrowing casts rely on
 * `CheckDataObject` or `CheckDataValue` having passed. Objects and arrays may hold each other, so
 * each of the three jobs is a pair of functions that call one another down the tree. The checks
 * stop at the first problem and leave its text in `error`; `ToWire` applies no limits.
 */
#include "proto/data_codec.h"

#include <unordered_set>

namespace ludo::codec {
namespace {

using wire::DataValue;

// Returns false so that a check can report and give up in one `return`; a null `error` skips the
// text.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

bool CheckText(const std::string& text, const Limits& limits, std::string* error) {
  // Counts bytes, not characters: a limit of 4 allows four ASCII letters but only two letters of
  // two UTF-8 bytes each. Exactly the limit passes.
  if (text.size() > static_cast<std::size_t>(limits.max_text_bytes)) {
    return Fail(error, "text longer than " + std::to_string(limits.max_text_bytes) + " bytes");
  }
  return true;
}

template <class Repeated>
bool CheckCount(const Repeated& values, const Limits& limits, std::string* error) {
  if (values.size() > limits.max_array_items) {
    return Fail(error, "array longer than " + std::to_string(limits.max_array_items) + " items");
  }
  return true;
}

template <class Repeated>
bool CheckRange(const Repeated& values, int lo, int hi, const char* what, std::string* error) {
  for (auto v : values) {
    // The wire holds bytes and shorts in wider integers, so 200 can arrive as a byte; with 127 as
    // the upper bound it is refused.
    if (v < lo || v > hi) return Fail(error, std::string(what) + " out of range");
  }
  return true;
}

template <class T, class Repeated>
std::vector<T> ToVector(const Repeated& values) {
  std::vector<T> out;
  out.reserve(static_cast<std::size_t>(values.size()));
  // The cast would wrap silently: 200 as std::int8_t becomes -56. `CheckRange` is what rules that
  // out.
  for (const auto& v : values) out.push_back(static_cast<T>(v));
  return out;
}

template <class Repeated, class Vector>
void FillRepeated(Repeated* out, const Vector& values) {
  out->Reserve(static_cast<int>(values.size()));
  for (const auto& v : values) out->Add(v);
}

}  // namespace

bool CheckDataObject(const wire::DataObject& in, const Limits& limits, int depth, std::string* error) {
  // `depth` is this object's own level. With a limit of 3, an object at 3 passes and one inside
  // it, at 4, is refused before its entries are looked at.
  if (depth > limits.max_depth) {
    return Fail(error, "data nested deeper than " + std::to_string(limits.max_depth));
  }
  if (in.entries_size() > limits.max_keys) {
    return Fail(error, "data object with more than " + std::to_string(limits.max_keys) + " keys");
  }
  // Views into the message's own keys, so no key is copied; they hold as long as `in` is
  // unchanged.
  std::unordered_set<std::string_view> seen;
  for (const auto& entry : in.entries()) {
    const std::string& key = entry.key();
    if (key.empty()) return Fail(error, "empty key");
    if (key.size() > static_cast<std::size_t>(limits.max_name_bytes)) {
      return Fail(error, "key longer than " + std::to_string(limits.max_name_bytes) + " bytes");
    }
    if (!seen.insert(key).second) return Fail(error, "duplicate key '" + key + "'");
    // Reading an absent value would give protobuf's empty default, and the error would then lack
    // the key.
    if (!entry.has_value()) return Fail(error, "key '" + key + "' has no value");
    // The depth is passed as it is: a value sits at its object's level, and nested objects and
    // arrays add one themselves.
    if (!CheckDataValue(entry.value(), limits, depth, error)) return false;
  }
  return true;
}

bool CheckDataValue(const wire::DataValue& in, const Limits& limits, int depth, std::string* error) {
  switch (in.kind_case()) {
    case DataValue::KIND_NOT_SET:
      return Fail(error, "value without a kind");
    case DataValue::kByteValue:
      // A one-item list lets a single number use the same range test as the arrays.
      return CheckRange(std::initializer_list<int>{in.byte_value()}, -128, 127, "byte", error);
    case DataValue::kShortValue:
      return CheckRange(std::initializer_list<int>{in.short_value()}, -32768, 32767, "short", error);
    case DataValue::kTextValue:
      return CheckText(in.text_value(), limits, error);
    case DataValue::kBoolArray:
      return CheckCount(in.bool_array().values(), limits, error);
    case DataValue::kByteArray:
      // The count goes first, so an oversized array is refused without walking it.
      return CheckCount(in.byte_array().values(), limits, error) &&
             CheckRange(in.byte_array().values(), -128, 127, "byte", error);
    case DataValue::kShortArray:
      return CheckCount(in.short_array().values(), limits, error) &&
             CheckRange(in.short_array().values(), -32768, 32767, "short", error);
    case DataValue::kIntArray:
      return CheckCount(in.int_array().values(), limits, error);
    case DataValue::kLongArray:
      return CheckCount(in.long_array().values(), limits, error);
    case DataValue::kFloatArray:
      return CheckCount(in.float_array().values(), limits, error);
    case DataValue::kDoubleArray:
      return CheckCount(in.double_array().values(), limits, error);
    case DataValue::kTextArray:
      if (!CheckCount(in.text_array().values(), limits, error)) return false;
      for (const auto& t : in.text_array().values()) {
        if (!CheckText(t, limits, error)) return false;
      }
      return true;
    case DataValue::kObjectValue:
      return CheckDataObject(in.object_value(), limits, depth + 1, error);
    case DataValue::kArrayValue: {
      // An object's level is tested by `CheckDataObject`, but an array inside an array never gets
      // there, so arrays test their own. In an object at level 1 with a limit of 3, [[[1]]] has
      // its arrays at 2, 3 and 4 and fails at the innermost.
      if (depth + 1 > limits.max_depth) {
        return Fail(error, "data nested deeper than " + std::to_string(limits.max_depth));
      }
      if (!CheckCount(in.array_value().values(), limits, error)) return false;
      for (const auto& v : in.array_value().values()) {
        if (!CheckDataValue(v, limits, depth + 1, error)) return false;
      }
      return true;
    }
    // A new kind lands here unchecked until it gets its own case.
    default:
      return true;  // plain numbers and flags have nothing to check
  }
}

ludo::DataObject FromWire(const wire::DataObject& in) {
  ludo::DataObject out;
  for (const auto& entry : in.entries()) out.Put(entry.key(), FromWire(entry.value()));
  return out;
}

ludo::DataValue FromWire(const wire::DataValue& in) {
  switch (in.kind_case()) {
    case DataValue::kBoolValue: return in.bool_value();
    // The cast also chooses the kind of the result: a plain int here would make an int value, not
    // a byte.
    case DataValue::kByteValue: return static_cast<std::int8_t>(in.byte_value());
    case DataValue::kShortValue: return static_cast<std::int16_t>(in.short_value());
    case DataValue::kIntValue: return in.int_value();
    case DataValue::kLongValue: return in.long_value();
    case DataValue::kFloatValue: return in.float_value();
    case DataValue::kDoubleValue: return in.double_value();
    case DataValue::kTextValue: return in.text_value();
    case DataValue::kBoolArray: return ToVector<bool>(in.bool_array().values());
    case DataValue::kByteArray: return ToVector<std::int8_t>(in.byte_array().values());
    case DataValue::kShortArray: return ToVector<std::int16_t>(in.short_array().values());
    case DataValue::kIntArray: return ToVector<std::int32_t>(in.int_array().values());
    case DataValue::kLongArray: return ToVector<std::int64_t>(in.long_array().values());
    case DataValue::kFloatArray: return ToVector<float>(in.float_array().values());
    case DataValue::kDoubleArray: return ToVector<double>(in.double_array().values());
    case DataValue::kTextArray: return ToVector<std::string>(in.text_array().values());
    case DataValue::kObjectValue: return FromWire(in.object_value());
    case DataValue::kArrayValue: {
      ludo::DataArray array;
      for (const auto& v : in.array_value().values()) array.Add(FromWire(v));
      return array;
    }
    case DataValue::KIND_NOT_SET: break;
  }
  // Reached by a value without a kind, which becomes a bool false; `CheckDataValue` refuses such a
  // value.
  return false;
}

void ToWire(const ludo::DataObject& in, wire::DataObject* out) {
  out->mutable_entries()->Reserve(static_cast<int>(in.size()));
  for (std::size_t i = 0; i < in.size(); ++i) {
    auto* entry = out->add_entries();
    entry->set_key(in.Keys()[i]);
    ToWire(in.ValueAt(i), entry->mutable_value());
  }
}

void ToWire(const ludo::DataValue& in, wire::DataValue* out) {
  std::visit(
      [out](const auto& v) {
        using T = std::decay_t<decltype(v)>;
        // Types are matched exactly, so an std::int8_t stays a byte and is not widened to an int.
        if constexpr (std::is_same_v<T, bool>) out->set_bool_value(v);
        else if constexpr (std::is_same_v<T, std::int8_t>) out->set_byte_value(v);
        else if constexpr (std::is_same_v<T, std::int16_t>) out->set_short_value(v);
        else if constexpr (std::is_same_v<T, std::int32_t>) out->set_int_value(v);
        else if constexpr (std::is_same_v<T, std::int64_t>) out->set_long_value(v);
        else if constexpr (std::is_same_v<T, float>) out->set_float_value(v);
        else if constexpr (std::is_same_v<T, double>) out->set_double_value(v);
        else if constexpr (std::is_same_v<T, std::string>) out->set_text_value(v);
        else if constexpr (std::is_same_v<T, std::vector<bool>>) {
          auto* values = out->mutable_bool_array()->mutable_values();
          for (bool b : v) values->Add(b);
        } else if constexpr (std::is_same_v<T, std::vector<std::int8_t>>) {
          // The mutable_ call sets the kind even when `v` is empty, so an empty array comes back
          // as an array rather than as a value without a kind.
          FillRepeated(out->mutable_byte_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<std::int16_t>>) {
          FillRepeated(out->mutable_short_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<std::int32_t>>) {
          FillRepeated(out->mutable_int_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<std::int64_t>>) {
          FillRepeated(out->mutable_long_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<float>>) {
          FillRepeated(out->mutable_float_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<double>>) {
          FillRepeated(out->mutable_double_array()->mutable_values(), v);
        } else if constexpr (std::is_same_v<T, std::vector<std::string>>) {
          auto* values = out->mutable_text_array()->mutable_values();
          for (const auto& s : v) values->Add(std::string(s));
        } else if constexpr (std::is_same_v<T, ludo::DataObject>) {
          ToWire(v, out->mutable_object_value());
        } else {
          // What remains is the array type. Another type added to the variant would also land
          // here, and fail to compile unless it has a fitting `Values()`.
          auto* values = out->mutable_array_value()->mutable_values();
          for (const auto& e : v.Values()) ToWire(e, values->Add());
        }
      },
      in.variant());
}

}  // namespace ludo::codec
