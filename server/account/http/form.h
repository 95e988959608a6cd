// Query strings and form bodies: split, percent-decode, and check that every value is sound text.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::account {

using Fields = std::map<std::string, std::string, std::less<>>;

// Splits "a=1&b=&c" into fields, decoding "%XX" (and, when `plus_is_space`, "+" as a space: form
// bodies do, query strings do not, since the client leaves "+" in query values unescaped). A key
// without "=" has the empty value. Returns nullopt and sets `error` on a malformed escape, a repeated
// key, an empty key, or a key or value that is not valid UTF-8 or holds a control character.
std::optional<Fields> ParseFields(std::string_view text, bool plus_is_space, std::string* error);

// Checks that `fields` holds every `required` key and no key outside `required` and `optional`.
// Returns nullopt when it does, else the reason ("missing form field email"), naming keys as `what`.
std::optional<std::string> CheckKeys(const Fields& fields, const std::vector<const char*>& required,
                                     const std::vector<const char*>& optional, const char* what);

// Whether `text` is valid UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view text);

// Percent-encodes everything but letters, digits and "-._~" (for building URLs in tests and tools).
std::string UrlEncode(std::string_view text);

}  // namespace ludo::account
