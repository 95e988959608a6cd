// Extensions: small operations on numbers, colours, arrays and dictionaries that screens share.
// (The operations on scene objects are in client/util/scene_extensions.h.)
//
// Promises, operation by operation, below. All are pure, never throw and never read out of bounds.
#pragma once

#include <charconv>
#include <concepts>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "client/util/array_ext.h"
#include "client/util/dictionary_ext.h"
#include "client/util/formatted_string.h"
#include "engine/math.h"

namespace ludo::Extensions {

// FormattedString::FromDouble(num, useCommas, useK), for each number type.
inline std::string ToFormattedString(double num, bool useCommas, bool useK) {
  return FormattedString::FromDouble(num, useCommas, useK);
}
inline std::string ToFormattedString(float num, bool useCommas, bool useK) {
  return FormattedString::FromDouble(static_cast<double>(num), useCommas, useK);
}
inline std::string ToFormattedString(int num, bool useCommas, bool useK) {
  return FormattedString::FromDouble(static_cast<double>(num), useCommas, useK);
}

// `val` divided by `roundTo` with the quotient cut toward zero, times `roundTo`: 17 and 5 give 15,
// -17 and 5 give -15. 0 when `roundTo` is 0.
int RoundTo(int val, int roundTo);

// True when min <= max and min <= val <= max.
template <typename T>
constexpr bool IsInBetween(const T& val, const T& min, const T& max) {
  return min <= max && min <= val && val <= max;
}

// "#RRGGBB" in upper-case hexadecimal; each channel clamped to 0..1, times 255, rounded to the
// nearest integer with halves to even (0.5 gives 80). A NaN channel counts as 0. Alpha is left out.
std::string ToHex(const Color& color);

// The same colour with alpha 1 - transparency.
constexpr Color transparent(Color color, float transparency) {
  color.a = 1.0f - transparency;
  return color;
}

// The text of one item as GetDump writes it: texts as they are, numbers in their shortest exact
// form ("1.5", "-3"), true and false as "true" and "false", anything else through operator<<.
template <typename T>
std::string ItemText(const T& item) {
  if constexpr (std::is_same_v<T, bool>) {
    return item ? "true" : "false";
  } else if constexpr (std::is_same_v<T, char>) {
    return std::string(1, item);
  } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
    return std::string(std::string_view(item));
  } else if constexpr (std::is_arithmetic_v<T>) {
    char buffer[400];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, item);
    return std::string(buffer, result.ptr);
  } else {
    std::ostringstream out;
    out << item;
    return out.str();
  }
}

// The text of each item, joined by `separator` (none before the first or after the last).
template <typename Collection>
std::string GetDump(const Collection& collection, char separator) {
  std::string out;
  bool first = true;
  for (const auto& item : collection) {
    if (!first) out += separator;
    first = false;
    out += ItemText(item);
  }
  return out;
}

// ArrayExt::SubArray for the three array kinds the screens use.
inline std::vector<int> SubArray(const std::vector<int>& origArray, int subsetStart, int subsetEnd) {
  return ArrayExt::SubArray(origArray, subsetStart, subsetEnd);
}
inline std::vector<char> SubArray(const std::vector<char>& origArray, int subsetStart,
                                  int subsetEnd) {
  return ArrayExt::SubArray(origArray, subsetStart, subsetEnd);
}
inline std::vector<std::string> SubArray(const std::vector<std::string>& origArray,
                                         int subsetStart, int subsetEnd) {
  return ArrayExt::SubArray(origArray, subsetStart, subsetEnd);
}

// DictionaryExt::SetOrAdd for the two dictionary kinds the screens use.
inline void SetOrAdd(std::unordered_map<std::string, double>& dict, const std::string& key,
                     double val) {
  DictionaryExt::SetOrAdd(dict, key, val);
}
inline void SetOrAdd(std::unordered_map<std::string, std::string>& dict, const std::string& key,
                     const std::string& val) {
  DictionaryExt::SetOrAdd(dict, key, val);
}

}  // namespace ludo::Extensions
