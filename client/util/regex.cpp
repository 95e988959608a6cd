#include "client/util/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include <memory>

namespace ludo {
namespace {

struct MatchDataFree {
  void operator()(pcre2_match_data* data) const { pcre2_match_data_free(data); }
};

// Byte offset of the character after the one that starts at `at`.
std::size_t NextCharacter(std::string_view s, std::size_t at) {
  ++at;
  while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  return at;
}

}  // namespace

Regex::Regex(std::string_view pattern) {
  int error_code = 0;
  PCRE2_SIZE error_offset = 0;
  code_ = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                        PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF, &error_code,
                        &error_offset, nullptr);
}

Regex::~Regex() { pcre2_code_free(code_); }

int Regex::CountMatches(std::string_view subject) const {
  int count = 0;
  ForEachMatch(subject, [&count](std::size_t, std::size_t) { ++count; });
  return count;
}

void Regex::ForEachMatch(std::string_view subject,
                         const std::function<void(std::size_t, std::size_t)>& on_match) const {
  if (code_ == nullptr) return;
  std::unique_ptr<pcre2_match_data, MatchDataFree> data(
      pcre2_match_data_create_from_pattern(code_, nullptr));
  if (!data) return;
  // An empty subject still has one position to try, so an empty pattern matches it once.
  auto* text = reinterpret_cast<PCRE2_SPTR>(subject.empty() ? "" : subject.data());
  std::size_t start = 0;
  while (start <= subject.size()) {
    const int rc = pcre2_match(code_, text, subject.size(), start, 0, data.get(), nullptr);
    if (rc < 0) return;  // no further match (or a matching error, which counts as none)
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
    const std::size_t begin = ovector[0];
    const std::size_t end = ovector[1];
    on_match(begin, end);
    if (end > begin) {
      start = end;
    } else if (end >= subject.size()) {
      return;
    } else {
      start = NextCharacter(subject, end);
    }
  }
}

}  // namespace ludo
