// ClientRun: ludo-client driven by a script against an account server (and a game server), as the
// end-to-end tests run it, headless or in a window under Xvfb, and what tests read from its
// screenshots. Every end-to-end test starts its clients through here.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/rgba_image.h"
#include "tests/support/child_process.h"

namespace ludo::testing {

struct ClientRunResult {
  std::optional<int> code;  // nullopt when it did not end in time
  std::string output;       // standard output and error
};

struct ClientRunOptions {
  std::string accountUrl;   // the account server (also the demo account server unless set below)
  std::string secretFile;   // the file holding the API secret
  std::string folder;       // where the script, the output and the client's data go
  bool window = false;      // a real window under xvfb-run, or --headless
  double seconds = 60;
  bool realtime = false;          // headless, frames paced by the wall clock (--realtime)
  std::string demoAccountUrl;     // the demo account server; accountUrl when empty
  std::vector<std::string> env;   // more environment for the client
  std::vector<std::string> args;  // more arguments (e.g. the game server's address)
  // Names the run's files in the folder, NAME.drive and NAME.txt, and gives it preference and data
  // folders of its own, config-NAME and data-NAME, so members' clients run side by side apart.
  // Empty: the files are numbered ("run-N") and every such run shares config and data, as one
  // device that is started again.
  std::string name;
};

// Writes `script` into the folder and starts the client on it, without waiting (several members'
// clients at once). Null only when the script cannot be written (the test fails with the reason).
std::unique_ptr<ChildProcess> StartClient(const std::string& script, const ClientRunOptions& options);

// Writes `script` into the folder and runs the client on it until it ends. `whileRunning` (when
// given) is called once the client has started, with a way to read what it has written so far.
using OutputSoFar = std::function<std::string()>;
ClientRunResult RunClient(const std::string& script, const ClientRunOptions& options,
                          const std::function<void(const OutputSoFar&)>& whileRunning = {});

// Removes a test's folder, or, when LUDO_KEEP_SHOTS is set, keeps it and says where (to look at
// the screenshots).
void RemoveOrKeep(const std::string& folder);

// A PNG file as RGBA pixels; empty on failure (the test fails with the reason).
RgbaImage LoadPng(const std::string& file);

struct Rgb {
  int r, g, b;
};
// The pixel at a fraction of the picture's width and height.
Rgb PixelAt(const RgbaImage& image, float fx, float fy);
// Whether each channel is within 24 of the expected one; the failure names both colours.
::testing::AssertionResult Near(Rgb found, Rgb expected);
// The share (0 to 1) of the pixels of a band (fractions of the height, between fx0 and fx1 of the
// width) dark enough to be ink on a light screen: drawn text and marks. A share, so it does not
// depend on the size of the window.
double DarkShare(const RgbaImage& image, float fy0, float fy1, float fx0 = 0, float fx1 = 1);

}  // namespace ludo::testing
