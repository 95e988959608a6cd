// LogCapture: collects the debug log's lines while it lives, for tests that check log texts.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/debug.h"

namespace ludo::testing {

class LogCapture {
 public:
  LogCapture() {
    previous_ = Debug::SetSink([this](LogLevel, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() { Debug::SetSink(previous_); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // Whether some line holds `part`.
  bool Has(std::string_view part) const { return IndexOf(part) >= 0; }
  // The first line holding `part` at or after `from`, or -1.
  int IndexOf(std::string_view part, int from = 0) const {
    for (int i = std::max(from, 0); i < static_cast<int>(lines.size()); ++i) {
      if (lines[i].find(part) != std::string::npos) return i;
    }
    return -1;
  }

  std::vector<std::string> lines;

 private:
  Debug::Sink previous_;
};

}  // namespace ludo::testing
