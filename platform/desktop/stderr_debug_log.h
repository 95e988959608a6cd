// The desktop's DebugLog: one redacted line per call on stderr (or another stream, for tests).
#pragma once

#include <cstdio>
#include <memory>

#include "platform/debug_log.h"

namespace ludo {

// Lines go to `out`, which must outlive the log; each line is passed through Redact() and written
// whole, prefixed with its level.
std::unique_ptr<DebugLog> NewStreamDebugLog(std::FILE* out);
inline std::unique_ptr<DebugLog> NewStderrDebugLog() { return NewStreamDebugLog(stderr); }

}  // namespace ludo
