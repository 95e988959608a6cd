/*
 * Answers questions about typed text by counting pattern matches, except for the length check,
 * which measures with Utf16Length. IsStrongPassword chains several of the other checks. The fixed
 * patterns are function statics, built on the first call and reused afterwards.
 */
#include "client/util/validation.h"

#include "client/util/regex.h"
#include "client/util/utf8.h"

namespace ludo::Validation {
namespace {

bool Contains(const Regex& pattern, std::string_view s) { return pattern.CountMatches(s) > 0; }

}  // namespace

int GetRegexMatchCount(std::string_view s, std::string_view r) {
  const Regex pattern(r);
  return pattern.CountMatches(s);
}

bool HasEmptyChars(std::string_view s) {
  static const Regex pattern("[ \\n\\f\\b]");
  return Contains(pattern, s);
}

bool HasUpperCaseAlphabet(std::string_view s) {
  static const Regex pattern("[A-Z]");
  return Contains(pattern, s);
}

bool HasLowerCaseAlphabet(std::string_view s) {
  static const Regex pattern("[a-z]");
  return Contains(pattern, s);
}

bool HasNumber(std::string_view s) {
  static const Regex pattern("[0-9]");
  return Contains(pattern, s);
}

bool HasLengthBetween(std::string_view s, int min, int max) {
  // Made signed so that a negative min or max compares as a plain number; against an unsigned
  // length, -1 would turn into a huge value.
  const auto length = static_cast<long long>(Utf16Length(s));
  return min <= length && length <= max;
}

bool IsEmail(std::string_view s) {
  static const Regex pattern("\\w+@\\w{2,}\\.\\w{2,}");
  return pattern.CountMatches(s) == 1;
}

bool IsStrongPassword(std::string_view s) {
  // "Abcd ef1" stops here, although its 8 units would pass the length check.
  if (HasEmptyChars(s)) return false;
  if (!HasLengthBetween(s, 8, 15)) return false;
  if (!HasUpperCaseAlphabet(s)) return false;
  if (!HasLowerCaseAlphabet(s)) return false;
  return HasNumber(s);
}

bool HasSpecialChar(std::string_view s) {
  // Every listed character is literal: '-' and the brackets are escaped, so the class neither
  // forms a range nor ends early.
  static const Regex pattern("[!#$%&()*+,\\-/:;<>?@\\[\\]{}_|~]");
  // A dot or a caret is not in the class, so either one alone gives false.
  return Contains(pattern, s);
}

}  // namespace ludo::Validation
