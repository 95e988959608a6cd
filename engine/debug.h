// The debug log of the client. Lines go to a sink the program installs (standard error by default).
// Never pass a password, secret or token to it.
#pragma once

#include <functional>
#include <string_view>

namespace ludo {

enum class LogLevel { kInfo, kWarning, kError };

class Debug {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;
  static void Log(std::string_view text);
  static void LogWarning(std::string_view text);
  static void LogError(std::string_view text);
  // Replaces the sink; an empty sink restores standard error. Returns the previous sink.
  static Sink SetSink(Sink sink);
};

}  // namespace ludo
