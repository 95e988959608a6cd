// ChildProcess: a program run by a test, in its own process group with standard input from
// /dev/null, its output left to the test's streams, written to files or (standard output) read
// through a pipe. It can be waited for with or without a wall-clock limit, signalled, and is killed
// (with its whole group) when the test ends early. RunProgram runs one to its end and returns what
// it wrote.
#pragma once

#include <sys/types.h>
#include <sys/wait.h>

#include <optional>
#include <string>
#include <vector>

namespace ludo::testing {

class ChildProcess {
 public:
  struct Options {
    // Added to the test's environment, "NAME=value", replacing a variable of the same name.
    std::vector<std::string> env;
    // Where standard output goes: the test's own when empty. pipe_stdout wins over a file.
    std::string stdout_file;
    bool pipe_stdout = false;
    // Where standard error goes: the test's own when empty; the same stream as standard output when
    // it names stdout_file.
    std::string stderr_file;
    // Files are appended to rather than emptied first.
    bool append = false;
  };

  // Starts `argv[0]` (searched on PATH when it holds no '/') with `argv`; started() tells.
  ChildProcess(std::vector<std::string> argv, Options options);
  // Standard output and error both written to `output_file`, with `env` added to the environment.
  ChildProcess(std::vector<std::string> argv, std::vector<std::string> env, std::string output_file);
  ~ChildProcess();  // kills a child still running, with its group
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return spawned_; }
  // Whether the child has not ended yet; reaps it when it has.
  bool Running();
  // The exit code once the child ended within `seconds`; nullopt on time-out (the child is killed)
  // or when it died of a signal.
  std::optional<int> Wait(double seconds);
  // Waits as long as it takes; the exit code, or 128 + the signal that ended the child; -1 when it
  // never started.
  int WaitForExit();
  // Whether the child has ended by exit (rather than by a signal) and been waited for.
  bool exited() const { return spawned_ && pid_ <= 0 && WIFEXITED(status_); }
  // Sends `signal` to the child alone.
  void Signal(int signal);
  // SIGKILL to the child's group, then waits for the child.
  void Kill();
  // SIGTERM to the child, then waits for it to end.
  void Terminate();

  // One line of piped standard output, without its line break; nullopt once the child closed it.
  std::optional<std::string> ReadLine();
  // Closes the reading end of the pipe: later writes of the child fail.
  void ClosePipe();
  // What the child wrote to stdout_file so far.
  std::string Output() const;

 private:
  void Reaped(int status);

  bool spawned_ = false;
  pid_t pid_ = -1;  // while the child has not been reaped
  int status_ = 0;  // the wait status, once reaped
  int pipe_ = -1;
  std::string output_file_;
};

// The exit code (128 + signal when a signal ended it; -1 when it did not start) and what a program
// wrote.
struct ProgramResult {
  int exit_code = -1;
  bool exited = false;  // ended by exit rather than by a signal
  std::string out;
  std::string err;
};
// Runs a program to its end with standard output and error captured apart.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env = {});

// The folder of the built programs (LUDO_BIN_DIR, set by the test registration).
std::string BinDir();
// A fresh, empty folder for one test under /tmp; "" when none could be made.
std::string MakeTempFolder(const std::string& prefix);
// The whole content of a file ("" when it cannot be read).
std::string ReadWholeFile(const std::string& path);

}  // namespace ludo::testing
