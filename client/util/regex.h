// Regex: one compiled PCRE2 pattern (8-bit, UTF + UCP, so \w, \d and \s follow Unicode and
// case-insensitive classes work on any script) and the scans the utilities need.
//
// Promises:
//  - A pattern is compiled once, in the constructor. A pattern that does not compile leaves the
//    object invalid: ok() is false and every scan finds nothing. Nothing throws.
//  - Subjects are UTF-8. Invalid byte sequences never match but do not stop the scan.
//  - Scans are non-overlapping, left to right from the start of the subject. After an empty match
//    the next attempt begins one character further on, so every scan terminates.
//  - A Regex is immutable after construction; scans allocate their own match data.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

struct pcre2_real_code_8;

namespace ludo {

class Regex {
 public:
  explicit Regex(std::string_view pattern);
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool ok() const { return code_ != nullptr; }

  // Number of non-overlapping matches in `subject`.
  int CountMatches(std::string_view subject) const;

  // Calls `on_match(begin, end)` with the byte offsets of each whole match, in order.
  void ForEachMatch(std::string_view subject,
                    const std::function<void(std::size_t, std::size_t)>& on_match) const;

 private:
  pcre2_real_code_8* code_ = nullptr;
};

}  // namespace ludo
