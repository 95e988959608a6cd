/*
 * Copies the text from left to right in one pass and puts a mask in place of each value that
 * follows a sensitive key. Redact() finds a run of key characters, looks it up in a lower-case
 * copy, and masks only when a separator follows. The helpers share no state; the position in the
 * text drives the whole scan.
 */
#include "platform/debug_log.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace ludo {
namespace {

constexpr std::array<std::string_view, 4> kSensitiveWords = {"password", "secret", "authorization",
                                                             "token"};

bool IsKeyChar(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-';
}

bool IsQuote(char c) { return c == '"' || c == '\''; }

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string Lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Words are tried in table order and the first hit decides the flag, which the caller must have
// set to false.
bool ContainsSensitiveWord(std::string_view lower_key, bool* is_authorization) {
  for (auto word : kSensitiveWords) {
    if (lower_key.find(word) != std::string_view::npos) {
      *is_authorization = word == "authorization";
      return true;
    }
  }
  return false;
}

// The end of an unquoted value starting at `pos`.
std::size_t ValueEnd(std::string_view text, std::size_t pos, bool to_line_end) {
  while (pos < text.size()) {
    char c = text[pos];
    if (c == '\n' || c == '\r' || c == '&' || c == ',' || c == ';' || IsQuote(c)) break;
    // Spaces and closing brackets end an ordinary value only, so "Bearer abc.def" after an
    // authorization key is one value.
    if (!to_line_end && (IsSpace(c) || c == '}' || c == ']')) break;
    ++pos;
  }
  return pos;
}

}  // namespace

std::string Redact(std::string_view text) {
  // Lowered byte by byte, so an offset in `text` fits `lower` too.
  const std::string lower = Lower(text);
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (!IsKeyChar(text[pos])) {
      out.push_back(text[pos++]);
      continue;
    }
    // A key-like run of characters.
    std::size_t key_end = pos;
    while (key_end < text.size() && IsKeyChar(text[key_end])) ++key_end;
    out.append(text.substr(pos, key_end - pos));
    bool is_authorization = false;
    bool sensitive = ContainsSensitiveWord(std::string_view(lower).substr(pos, key_end - pos),
                                           &is_authorization);
    pos = key_end;
    if (!sensitive) continue;

    // Optional closing quote and spaces, then the separator.
    std::size_t sep = pos;
    while (sep < text.size() && (IsQuote(text[sep]) || IsSpace(text[sep]))) ++sep;
    // `pos` still stands at the end of the key, so the quotes and spaces passed over here are
    // copied by the next rounds.
    if (sep >= text.size() || (text[sep] != ':' && text[sep] != '=')) continue;
    std::size_t value = sep + 1;
    while (value < text.size() && IsSpace(text[value])) ++value;
    std::size_t value_begin = value;
    std::size_t value_end;
    if (value < text.size() && IsQuote(text[value])) {
      value_begin = value + 1;
      value_end = text.find(text[value], value_begin);
      // Without a closing quote, everything to the end of the text is masked.
      if (value_end == std::string_view::npos) value_end = text.size();
    } else {
      value_end = ValueEnd(text, value_begin, is_authorization);
      // Trailing spaces before the end of line are not part of the value.
      while (value_end > value_begin && IsSpace(text[value_end - 1])) --value_end;
    }
    // Copies separator, spaces and opening quote. For `"token":"t 1"` that is `":"`, then the
    // mask; the closing quote follows in the next round.
    out.append(text.substr(pos, value_begin - pos));
    if (value_end > value_begin) out.append("***");
    pos = value_end;
  }
  return out;
}

}  // namespace ludo
