/*
 * Starts programs with posix_spawn and keeps track of them until they have been waited for. A
 * child moves from spawned to reaped once: Running, Wait and WaitForExit all collect the wait
 * status through Reaped, which clears pid_ and keeps the status for later questions. Signal, Kill
 * and Terminate act only while pid_ is set. RunProgram builds on this to run a program to its end
 * and collect its output from files in a temporary folder.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace ludo::testing {
namespace {

// The pointers lead into the strings themselves, so `texts` must stay alive and unchanged until
// the spawn is done. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> out;
  for (std::string& t : texts) out.push_back(t.data());
  out.push_back(nullptr);
  return out;
}

// The exit code of a wait status, or 128 + the signal that ended the process.
int ExitCode(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

ChildProcess::ChildProcess(std::vector<std::string> argv, Options options)
    : output_file_(options.stdout_file) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) environment.emplace_back(*e);
  // An added variable replaces one of the same name (the first of two would win in the child).
  for (auto& e : options.env) {
    // The name includes its '=': "A=1" replaces "A=0" but leaves "AB=2" alone.
    const std::string name = e.substr(0, e.find('=') + 1);
    std::erase_if(environment, [&](const std::string& old) { return old.compare(0, name.size(), name) == 0; });
    environment.push_back(std::move(e));
  }

  int pipe_fds[2] = {-1, -1};
  // Close-on-exec, so that no other child keeps the pipe open; the child's own end is its dup.
  if (options.pipe_stdout && ::pipe2(pipe_fds, O_CLOEXEC) != 0) return;
  const int file_flags = O_WRONLY | O_CREAT | (options.append ? O_APPEND : O_TRUNC);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child carries out these actions in the order they are added.
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  if (options.pipe_stdout) {
    posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], 1);
  } else if (!options.stdout_file.empty()) {
    posix_spawn_file_actions_addopen(&actions, 1, options.stdout_file.c_str(), file_flags, 0644);
  }
  if (!options.stderr_file.empty()) {
    if (options.stderr_file == options.stdout_file && !options.pipe_stdout) {
      // Duplicating descriptor 1 gives both streams one shared file position. Opening the file
      // twice would give each its own, and they would overwrite each other. Descriptor 1 must
      // already be redirected, so this comes after the action for it.
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    } else {
      posix_spawn_file_actions_addopen(&actions, 2, options.stderr_file.c_str(), file_flags, 0644);
    }
  }
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETPGROUP);  // its own group: a kill reaches its children
  // Group 0 means a new group numbered like the child's own pid, which is why Kill can address it
  // as -pid_.
  posix_spawnattr_setpgroup(&attr, 0);
  pid_t pid = -1;
  std::vector<char*> args = Pointers(argv);
  std::vector<char*> envp = Pointers(environment);
  if (!argv.empty() && posix_spawnp(&pid, args[0], &actions, &attr, args.data(), envp.data()) == 0) {
    pid_ = pid;
    spawned_ = true;
  }
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
  // The parent has to give up its writing end in either case, or ReadLine would never see the end
  // of the output after the child has closed its own.
  if (options.pipe_stdout) {
    ::close(pipe_fds[1]);
    if (spawned_) {
      pipe_ = pipe_fds[0];
    } else {
      ::close(pipe_fds[0]);
    }
  }
}

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> env, std::string output_file)
    : ChildProcess(std::move(argv),
                   Options{.env = std::move(env), .stdout_file = output_file, .stderr_file = output_file}) {}

ChildProcess::~ChildProcess() {
  Kill();
  ClosePipe();
}

void ChildProcess::Reaped(int status) {
  // Once reaped, the number may be given to another process, so it is dropped here to keep later
  // signals from reaching a stranger.
  pid_ = -1;
  status_ = status;
}

bool ChildProcess::Running() {
  if (pid_ <= 0) return false;
  int status = 0;
  // With WNOHANG the call returns 0 while the child is still running, and its pid once it has
  // ended.
  if (::waitpid(pid_, &status, WNOHANG) != pid_) return true;
  Reaped(status);
  return false;
}

std::optional<int> ChildProcess::Wait(double seconds) {
  if (!spawned_) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (Running()) {
    // Tested only while the child is still running, so one that has ended in time is never counted
    // as late. The 20 ms pause means an end may be noticed that much later.
    if (std::chrono::steady_clock::now() >= end) {
      Kill();
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (WIFEXITED(status_)) return WEXITSTATUS(status_);
  return std::nullopt;
}

int ChildProcess::WaitForExit() {
  if (!spawned_) return -1;
  // A child reaped earlier is not waited for again; the stored status gives the same answer on
  // each call. One killed by SIGKILL (9) yields 137.
  if (pid_ > 0) {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    Reaped(status);
  }
  return ExitCode(status_);
}

void ChildProcess::Signal(int signal) {
  if (pid_ > 0) ::kill(pid_, signal);
}

void ChildProcess::Kill() {
  if (pid_ <= 0) return;
  ::kill(-pid_, SIGKILL);
  // Waiting after the signal reaps the child, so no zombie is left and exited() has a status to go
  // by.
  WaitForExit();
}

void ChildProcess::Terminate() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  // This wait has no limit, so the child must end on SIGTERM for the call to return.
  WaitForExit();
}

std::optional<std::string> ChildProcess::ReadLine() {
  if (pipe_ < 0) return std::nullopt;
  // Reading byte by byte takes nothing beyond the line break. From "a\n\nb" the calls return "a",
  // "", "b" and then nullopt: an empty line is still a line, and so is a last one without a break.
  std::string line;
  char c = 0;
  ssize_t n = 0;
  while ((n = ::read(pipe_, &c, 1)) == 1 && c != '\n') line.push_back(c);
  if (n != 1 && line.empty()) return std::nullopt;
  return line;
}

void ChildProcess::ClosePipe() {
  if (pipe_ < 0) return;
  ::close(pipe_);
  // Marks the pipe as closed, so the destructor does not close a descriptor number that may have
  // been reused since.
  pipe_ = -1;
}

std::string ChildProcess::Output() const { return ReadWholeFile(output_file_); }

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  ProgramResult result;
  const std::string folder = MakeTempFolder("ludo-program");
  if (folder.empty()) return result;
  {
    // Files take output of any length, so the child cannot stall on a full pipe while the parent
    // waits for its end.
    ChildProcess child(argv, ChildProcess::Options{
                                 .env = env, .stdout_file = folder + "/out", .stderr_file = folder + "/err"});
    if (child.started()) {
      result.exit_code = child.WaitForExit();
      result.exited = child.exited();
    }
  }
  // When the child did not start, a missing file reads as "" and exit_code keeps its -1.
  result.out = ReadWholeFile(folder + "/out");
  result.err = ReadWholeFile(folder + "/err");
  ::unlink((folder + "/out").c_str());
  ::unlink((folder + "/err").c_str());
  ::rmdir(folder.c_str());
  return result;
}

std::string BinDir() {
  const char* dir = std::getenv("LUDO_BIN_DIR");
  return dir ? dir : "build/bin";
}

std::string MakeTempFolder(const std::string& prefix) {
  std::string pattern = "/tmp/" + prefix + ".XXXXXX";
  // mkdtemp writes the chosen name over the X's in place, so it needs a modifiable string.
  char* made = ::mkdtemp(pattern.data());
  return made ? std::string(made) : std::string();
}

std::string ReadWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  // Nothing is inserted for a file that is empty or did not open, so the result is then "".
  text << in.rdbuf();
  return text.str();
}

}  // namespace ludo::testing
