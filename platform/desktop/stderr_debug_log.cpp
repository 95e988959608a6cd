/*
 * Turns each message into one prefixed, redacted line and hands it to a borrowed C stream, which
 * is never closed here.
 */
#include "platform/desktop/stderr_debug_log.h"

#include <string>

namespace ludo {
namespace {

class StreamDebugLog : public DebugLog {
 public:
  explicit StreamDebugLog(std::FILE* out) : out_(out) {}

  void Log(std::string_view text) override { Write("", text); }
  void Warning(std::string_view text) override { Write("warning: ", text); }
  void Error(std::string_view text) override { Write("error: ", text); }

 private:
  void Write(std::string_view level, std::string_view text) {
    std::string line = "[ludo] ";
    line += level;
    line += Redact(text);
    line += '\n';
    // The line goes out in a single call to keep it in one piece, and the flush gets it out of the
    // buffer even if the program crashes next.
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fflush(out_);
  }

  std::FILE* out_;
};

}  // namespace

std::unique_ptr<DebugLog> NewStreamDebugLog(std::FILE* out) {
  return std::make_unique<StreamDebugLog>(out);
}

}  // namespace ludo
