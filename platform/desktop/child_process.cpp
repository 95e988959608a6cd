/*
 * Starts a program with posix_spawnp, optionally with a pipe on its stdout, and offers polling
 * calls for its output and its end. The caller owns the returned pid and descriptor: it collects
 * the first through ChildEnded() and closes the second itself.
 */
#include "platform/desktop/child_process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

extern char** environ;

namespace ludo {

std::optional<ChildProcess> SpawnChild(const std::vector<std::string>& argv, bool capture_stdout,
                                       std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program";
    return std::nullopt;
  }
  int pipe_fds[2] = {-1, -1};
  // Close-on-exec keeps both pipe ends out of the new program; the duplicate made on descriptor 1
  // does not carry the flag.
  if (capture_stdout && ::pipe2(pipe_fds, O_CLOEXEC) != 0) {
    if (error) *error = std::string("pipe: ") + std::strerror(errno);
    return std::nullopt;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (capture_stdout) posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);

  std::vector<char*> args;
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  pid_t pid = -1;
  int rc = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop its write end, or reading would never reach end of file.
  if (capture_stdout) ::close(pipe_fds[1]);
  if (rc != 0) {
    if (capture_stdout) ::close(pipe_fds[0]);
    // posix_spawnp returns its error code, so `rc` is used here and not errno.
    if (error) *error = argv[0] + ": " + std::strerror(rc);
    return std::nullopt;
  }
  ChildProcess child;
  child.pid = pid;
  if (capture_stdout) {
    child.stdout_fd = pipe_fds[0];
    ::fcntl(child.stdout_fd, F_SETFL, ::fcntl(child.stdout_fd, F_GETFL) | O_NONBLOCK);
  }
  return child;
}

bool ChildEnded(pid_t pid, int* exit_code) {
  int status = 0;
  // A positive result also collects the child, so its pid must not be used afterwards.
  pid_t got = ::waitpid(pid, &status, WNOHANG);
  if (got == 0) return false;
  if (got < 0) {  // not our child any more (already collected): treat as ended
    *exit_code = -1;
    return true;
  }
  *exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return true;
}

bool ReadAvailable(int fd, std::string* out) {
  char buffer[4096];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n > 0) {
      out->append(buffer, static_cast<std::size_t>(n));
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    // An empty pipe that is still open gives true; end of file, where `n` is 0, gives false.
    return n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
  }
}

}  // namespace ludo
