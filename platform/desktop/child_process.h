// Starting helper programs without a shell, and collecting them without waiting.
//
// The program is looked up on PATH unless it holds a '/'; the arguments reach it exactly as given,
// one argv entry each, so no character in them has any special meaning. The child's stdin is
// /dev/null; its stdout is either inherited or a pipe the caller reads without blocking.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ludo {

struct ChildProcess {
  pid_t pid = -1;
  int stdout_fd = -1;  // the read end of the child's stdout (non-blocking), or -1 when inherited
};

// Starts `argv[0]` with `argv`. Returns nullopt and sets `error` when it cannot be started (for
// example when the program does not exist).
std::optional<ChildProcess> SpawnChild(const std::vector<std::string>& argv, bool capture_stdout,
                                       std::string* error);

// Whether `pid` has ended; then `exit_code` is its exit status, or -1 when a signal ended it.
// Never blocks.
bool ChildEnded(pid_t pid, int* exit_code);

// Appends what can be read from `fd` now; returns false at end of file or on an error.
bool ReadAvailable(int fd, std::string* out);

}  // namespace ludo
