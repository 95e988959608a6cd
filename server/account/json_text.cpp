#include "server/account/json_text.h"

#include <cstdint>

namespace ludo::account {
namespace {

// The length of the UTF-8 sequence at the front of `s` (1 to 4), or 0 when it is not one (overlong
// forms, surrogates and values past U+10FFFF included, as nlohmann's decoder refuses them).
std::size_t Utf8Length(std::string_view s) {
  const auto b = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
  const auto cont = [&](std::size_t i) { return i < s.size() && (b(i) & 0xC0) == 0x80; };
  std::uint8_t c = b(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return cont(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    if (!cont(1) || !cont(2)) return 0;
    if (c == 0xE0 && b(1) < 0xA0) return 0;  // overlong
    if (c == 0xED && b(1) > 0x9F) return 0;  // surrogates
    return 3;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    if (!cont(1) || !cont(2) || !cont(3)) return 0;
    if (c == 0xF0 && b(1) < 0x90) return 0;  // overlong
    if (c == 0xF4 && b(1) > 0x8F) return 0;  // past U+10FFFF
    return 4;
  }
  return 0;
}

}  // namespace

void AppendJsonString(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  // Characters are pushed one by one: g++ 12 warns falsely (-Wrestrict) about short literal appends.
  const auto escaped = [&out](char e) {
    out.push_back('\\');
    out.push_back(e);
  };
  out.push_back('"');
  while (!text.empty()) {
    const char c = text.front();
    const auto u = static_cast<std::uint8_t>(c);
    if (u >= 0x80) {
      std::size_t n = Utf8Length(text);
      if (n == 0) {
        // U+FFFD for the one byte that starts no sequence.
        out.push_back('\xEF');
        out.push_back('\xBF');
        out.push_back('\xBD');
        n = 1;
      } else {
        out.append(text.data(), n);
      }
      text.remove_prefix(n);
      continue;
    }
    switch (c) {
      case '"': escaped('"'); break;
      case '\\': escaped('\\'); break;
      case '\b': escaped('b'); break;
      case '\f': escaped('f'); break;
      case '\n': escaped('n'); break;
      case '\r': escaped('r'); break;
      case '\t': escaped('t'); break;
      default:
        if (u < 0x20) {
          escaped('u');
          out.push_back('0');
          out.push_back('0');
          out.push_back(kHex[u >> 4]);
          out.push_back(kHex[u & 0xF]);
        } else {
          out.push_back(c);
        }
    }
    text.remove_prefix(1);
  }
  out.push_back('"');
}

void JsonText::Key(std::string_view key) {
  if (!first_) out_.push_back(',');
  first_ = false;
  AppendJsonString(out_, key);
  out_.push_back(':');
}

JsonText& JsonText::Field(std::string_view key, std::string_view value) {
  Key(key);
  AppendJsonString(out_, value);
  return *this;
}

JsonText& JsonText::Begin(std::string_view key) {
  Key(key);
  out_.push_back('{');
  first_ = true;
  return *this;
}

JsonText& JsonText::End() {
  out_.push_back('}');
  first_ = false;
  return *this;
}

std::string JsonText::Take() {
  out_.push_back('}');
  std::string text = std::move(out_);
  out_.clear();
  out_.push_back('{');
  first_ = true;
  return text;
}

}  // namespace ludo::account
