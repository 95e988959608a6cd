/*
 * Sends each log line to the installed sink, or to standard error with a level tag when the sink
 * is empty.
 */
#include "engine/debug.h"

#include <cstdio>
#include <utility>

namespace ludo {
namespace {

Debug::Sink& CurrentSink() {
  static Debug::Sink sink;
  return sink;
}

void Write(LogLevel level, std::string_view text) {
  if (auto& sink = CurrentSink()) {
    sink(level, text);
    return;
  }
  const char* tag = level == LogLevel::kError ? "error" : level == LogLevel::kWarning ? "warning" : "info";
  // A string_view need not end in a null character, so its length is passed as the precision.
  std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(text.size()), text.data());
}

}  // namespace

void Debug::Log(std::string_view text) { Write(LogLevel::kInfo, text); }
void Debug::LogWarning(std::string_view text) { Write(LogLevel::kWarning, text); }
void Debug::LogError(std::string_view text) { Write(LogLevel::kError, text); }

Debug::Sink Debug::SetSink(Sink sink) { return std::exchange(CurrentSink(), std::move(sink)); }

}  // namespace ludo
