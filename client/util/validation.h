// Validation: stateless checks on text a member typed (UTF-8). Every check but the length check
// counts matches of a regular expression (PCRE2, UTF + UCP: \w is a letter, digit or underscore of
// any script; inside a character class \b is the backspace character); patterns are unanchored
// unless they say otherwise. Lengths count UTF-16 code units.
//
// Promises: nothing throws, nothing blocks, every fixed pattern is compiled once per process.
#pragma once

#include <string_view>

namespace ludo::Validation {

// Number of non-overlapping matches of pattern `r` in `s`, scanning from the start; after an empty
// match the scan goes on one character later. `r` is compiled on every call; a pattern that does
// not compile has no matches (0).
int GetRegexMatchCount(std::string_view s, std::string_view r);

// `s` holds a space, line feed, form feed or backspace. Tab and carriage return do not count.
bool HasEmptyChars(std::string_view s);

// `s` holds a letter A to Z.
bool HasUpperCaseAlphabet(std::string_view s);

// `s` holds a letter a to z.
bool HasLowerCaseAlphabet(std::string_view s);

// `s` holds a digit 0 to 9.
bool HasNumber(std::string_view s);

// min <= length of `s` in UTF-16 code units <= max.
bool HasLengthBetween(std::string_view s, int min, int max);

// "\w+@\w{2,}\.\w{2,}" matches exactly once anywhere in `s`. Not anchored: only a part of the text
// has to look like an address, but a text holding two addresses is refused.
bool IsEmail(std::string_view s);

// No empty character, 8 to 15 UTF-16 code units, and at least one of each: A to Z, a to z, 0 to 9.
// Checked in that order, stopping at the first failure. No special character is required.
bool IsStrongPassword(std::string_view s);

// `s` holds any one of ! # $ % & ( ) * + , - / : ; < > ? @ [ ] { } _ | ~
bool HasSpecialChar(std::string_view s);

}  // namespace ludo::Validation
