// UTF-8 helpers for the text utilities: decoding one character, encoding one, and the length of a
// text in UTF-16 code units (the unit in which the app's length limits are stated).
//
// Promises: well-formed UTF-8 only is decoded (no overlongs, surrogates or values above U+10FFFF);
// nothing reads past the end of the text; nothing allocates except AppendUtf8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ludo {

// Bytes of the well-formed sequence starting at byte `at` of `s` (1 to 4), storing its code point
// in `code_point`; 0 when the bytes there do not form one (then `code_point` is untouched).
std::size_t DecodeUtf8(std::string_view s, std::size_t at, char32_t& code_point);

// Appends the UTF-8 form of `code_point` (a Unicode scalar value) to `out`.
void AppendUtf8(std::string& out, char32_t code_point);

// Length in UTF-16 code units: 1 per character of the Basic Multilingual Plane, 2 per character
// above U+FFFF, and 1 per byte that does not start a well-formed sequence (as if it had been
// decoded to U+FFFD).
std::size_t Utf16Length(std::string_view utf8);

}  // namespace ludo
