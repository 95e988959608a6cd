// The client's frame loops: the window (paced by the wall clock, drawn every frame) and headless
// (frames on a fixed frame time as fast as the CPU allows, drawn only for screenshots). Either one
// runs an automation script when given one and ends when it is done.
#pragma once

#include <string>

namespace ludo {

class Runtime;
class HttpClient;

struct LoopOptions {
  bool headless = false;
  bool realtime = false;      // headless only: pace frames by the wall clock
  std::string script;         // automation script text; empty for none
  std::string script_name;    // for messages
};

// Runs the loop until the window closes, the script ends, or the app quits. Returns the process's
// exit code: 0, or 1 when the script failed or the window could not be opened.
int RunClient(const LoopOptions& options);

}  // namespace ludo
