/*
 * Parses and checks URL-encoded fields, and encodes text for URLs. ParseFields splits the raw text
 * first, then decodes each name and value and tests them for UTF-8 and control characters; a
 * single bad field rejects the whole input. CheckKeys then compares the parsed names with the ones
 * a caller expects.
 */
#include "server/account/http/form.h"

#include <cctype>
#include <cstdint>

namespace ludo::account {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view in, bool plus_is_space) {
  std::string out;
  out.reserve(in.size());
  for (std::size_t i = 0; i < in.size(); ++i) {
    char c = in[i];
    if (c == '%') {
      // Both digits must lie inside the text: "%41" passes with i + 2 = 2 and size 3, while "%4"
      // is refused.
      if (i + 2 >= in.size()) return std::nullopt;
      int hi = HexValue(in[i + 1]), lo = HexValue(in[i + 2]);
      if (hi < 0 || lo < 0) return std::nullopt;
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (c == '+' && plus_is_space) {
      out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

bool HasControl(std::string_view s) {
  // Going through unsigned char keeps the bytes of multi-byte UTF-8 characters from looking
  // negative and thus being taken for controls.
  for (unsigned char c : s) {
    if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f) return true;
  }
  return false;
}

}  // namespace

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) { ++i; continue; }
    int extra;
    std::uint32_t cp;
    if ((c & 0xe0) == 0xc0) { extra = 1; cp = c & 0x1f; }
    else if ((c & 0xf0) == 0xe0) { extra = 2; cp = c & 0x0f; }
    else if ((c & 0xf8) == 0xf0) { extra = 3; cp = c & 0x07; }
    else return false;
    // The whole sequence must fit before its bytes are read, so a character cut off at the end is
    // invalid.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xc0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3f);
    }
    // Refuses overlong forms, in which a character takes more bytes than it needs: C0 80 decodes
    // to 0, which belongs in one byte. The next line refuses surrogates and values past the
    // Unicode range.
    if ((extra == 1 && cp < 0x80) || (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000)) return false;
    if (cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

std::optional<Fields> ParseFields(std::string_view text, bool plus_is_space, std::string* error) {
  Fields fields;
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  while (!text.empty()) {
    // Splitting comes before decoding, so an escaped "%26" or "%3D" stays part of a name or value.
    // Empty pairs are skipped, and a name without "=" gets an empty value: "a=1&&b" gives a = "1"
    // and b = "".
    auto amp = text.find('&');
    std::string_view pair = text.substr(0, amp);
    text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
    if (pair.empty()) continue;
    auto eq = pair.find('=');
    auto key = Decode(pair.substr(0, eq), plus_is_space);
    auto value = eq == std::string_view::npos ? std::optional<std::string>("") : Decode(pair.substr(eq + 1), plus_is_space);
    if (!key || !value) return fail("malformed percent escape");
    if (key->empty()) return fail("empty field name");
    // The name goes into the message only if it is itself valid; otherwise "?" stands for it, so
    // bad bytes are not echoed.
    if (!IsValidUtf8(*key) || !IsValidUtf8(*value)) return fail("field " + (IsValidUtf8(*key) ? *key : std::string("?")) + " is not valid UTF-8");
    if (HasControl(*key) || HasControl(*value)) return fail("field " + (HasControl(*key) ? std::string("?") : *key) + " holds a control character");
    // emplace does not overwrite, so a second field of the same name fails instead of silently
    // winning or losing.
    if (!fields.emplace(std::move(*key), std::move(*value)).second) return fail("repeated field");
  }
  return fields;
}

// A space becomes "%20" and a plus sign "%2B", so Decode restores the text whichever way it treats
// "+". The unsigned char keeps the index from c >> 4 between 0 and 15.
std::string UrlEncode(std::string_view text) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Returns the complaint, or nullopt when the names fit. Missing names are reported before unknown
// ones, and `what` is the word that describes a field in the message.
std::optional<std::string> CheckKeys(const Fields& fields, const std::vector<const char*>& required,
                                     const std::vector<const char*>& optional, const char* what) {
  for (const char* key : required) {
    if (!fields.count(key)) return std::string("missing ") + what + " " + key;
  }
  for (const auto& [key, value] : fields) {
    bool known = false;
    for (const char* k : required) known = known || key == k;
    for (const char* k : optional) known = known || key == k;
    if (!known) return std::string("unknown ") + what + " " + key;
  }
  return std::nullopt;
}

}  // namespace ludo::account
