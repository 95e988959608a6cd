// ArrayExt::SubArray: the items of an array from one index to another, both inclusive, with
// out-of-range ends forgiven.
//
// Promises: empty when `subsetEnd` is below 0 or `subsetStart` is not below the length;
// otherwise both ends are clamped to 0..length - 1 and the count is end - start + 1 clamped to
// 0..length, so an end before the start gives an empty array. Never reads out of bounds.
#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

namespace ludo::ArrayExt {

template <typename T>
std::vector<T> SubArray(std::span<const T> origArray, int subsetStart, int subsetEnd) {
  const auto length = static_cast<long long>(origArray.size());
  if (subsetEnd < 0 || subsetStart >= length) return {};
  const long long start = std::clamp<long long>(subsetStart, 0, length - 1);
  const long long end = std::clamp<long long>(subsetEnd, 0, length - 1);
  const long long count = std::clamp<long long>(end - start + 1, 0, length);
  const auto first = origArray.begin() + static_cast<std::ptrdiff_t>(start);
  return std::vector<T>(first, first + static_cast<std::ptrdiff_t>(count));
}

template <typename T>
std::vector<T> SubArray(const std::vector<T>& origArray, int subsetStart, int subsetEnd) {
  return SubArray(std::span<const T>(origArray), subsetStart, subsetEnd);
}

}  // namespace ludo::ArrayExt
