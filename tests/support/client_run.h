// ClientRun: ludo-client driven by a script against an account server, as the end-to-end tests of
// the screens run it, and what tests read from its screenshots.
#pragma once

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "base/rgba_image.h"

namespace ludo::testing {

struct ClientRunResult {
  std::optional<int> code;  // nullopt when it did not end in time
  std::string output;       // standard output and error
};

struct ClientRunOptions {
  std::string accountUrl;   // the account server (also the demo account server)
  std::string secretFile;   // the file holding the API secret
  std::string folder;       // where the script, the output and the client's data go
  bool window = false;      // a real window under xvfb-run, or --headless
  double seconds = 60;
};

// Writes `script` into the folder and runs the client on it until it ends.
ClientRunResult RunClient(const std::string& script, const ClientRunOptions& options);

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
