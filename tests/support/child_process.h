// ChildProcess: a program run by a test, with its output captured to a file, waited for with a
// wall-clock limit and killed when the test ends early.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace ludo::testing {

class ChildProcess {
 public:
  // Starts `argv[0]` (searched on PATH when it holds no '/') with `argv`, the environment of the test
  // plus `env` ("NAME=value"), and standard output and error both written to `output_file`.
  ChildProcess(std::vector<std::string> argv, std::vector<std::string> env, std::string output_file);
  ~ChildProcess();  // kills a child still running
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  bool started() const { return pid_ > 0; }
  // The exit code once the child ended within `seconds`; nullopt on time-out (the child is killed)
  // or when it died of a signal.
  std::optional<int> Wait(double seconds);
  std::string Output() const;

 private:
  pid_t pid_ = -1;
  std::string output_file_;
};

// The folder of the built programs (LUDO_BIN_DIR, set by the test registration).
std::string BinDir();
// A fresh, empty folder for one test.
std::string MakeTempFolder(const std::string& prefix);

}  // namespace ludo::testing
