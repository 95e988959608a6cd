// FakeDebugLog: a DebugLog that keeps its lines for tests to read.
//
// Lines are kept exactly as the caller wrote them, before any redaction, so a test can prove that
// the code under test never even tried to log a secret.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/debug_log.h"

namespace ludo {

class FakeDebugLog : public DebugLog {
 public:
  enum class Level { kLog, kWarning, kError };
  struct Line {
    Level level = Level::kLog;
    std::string text;
  };

  void Log(std::string_view text) override { lines_.push_back({Level::kLog, std::string(text)}); }
  void Warning(std::string_view text) override {
    lines_.push_back({Level::kWarning, std::string(text)});
  }
  void Error(std::string_view text) override {
    lines_.push_back({Level::kError, std::string(text)});
  }

  const std::vector<Line>& lines() const { return lines_; }
  // Whether any line holds `fragment`.
  bool Contains(std::string_view fragment) const;
  // How many lines of `level` were written.
  int Count(Level level) const;
  void Clear() { lines_.clear(); }

 private:
  std::vector<Line> lines_;
};

}  // namespace ludo
