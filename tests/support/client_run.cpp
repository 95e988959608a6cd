/*
 * Runs the client as a child process and measures the pictures it leaves. StartClient turns the
 * options into a script file, a command line and an environment, and RunClient adds the waiting
 * and collects the result. LoadPng decodes a screenshot, which PixelAt and DarkShare then sample
 * by fractions of its size; Near compares a sampled colour. Failures to write or decode are
 * recorded as test failures without ending the test, so callers still get a return value to check.
 */
#include "tests/support/client_run.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include <gtest/gtest.h>

#include "platform/stb/stb_image_codec.h"
#include "tests/support/child_process.h"

namespace ludo::testing {

std::unique_ptr<ChildProcess> StartClient(const std::string& script, const ClientRunOptions& options) {
  static int runs = 0;
  // The counter belongs to the test process, not to the folder, and a named run does not advance
  // it. Starting a second client under the same name in one folder writes over the first one's
  // script.
  const std::string name = options.name.empty() ? "run-" + std::to_string(++runs) : options.name;
  const std::string path = options.folder + "/" + name + ".drive";
  std::ofstream file(path);
  file << script;
  file.close();
  // Checked after close, which flushes, so a full disk is caught here as well as a folder that
  // does not exist.
  EXPECT_TRUE(file) << "cannot write " << path;
  if (!file) return nullptr;
  std::vector<std::string> argv;
  if (options.window) argv = {"xvfb-run", "-a", "-s", "-screen 0 720x1280x24"};
  argv.push_back(BinDir() + "/ludo-client");
  // --realtime is passed to headless runs alone; with `window` set the option has no effect.
  if (!options.window) argv.push_back("--headless");
  if (!options.window && options.realtime) argv.push_back("--realtime");
  argv.insert(argv.end(), {"--drive", path, "--account-url", options.accountUrl, "--demo-account-url",
                           options.demoAccountUrl.empty() ? options.accountUrl : options.demoAccountUrl,
                           "--secret-file", options.secretFile});
  argv.insert(argv.end(), options.args.begin(), options.args.end());
  // Unnamed runs share the folder's preferences and data, as runs of one device one after another.
  const std::string own = options.name.empty() ? std::string() : "-" + options.name;
  // A run named "anna" gets config-anna and data-anna; an unnamed one gets plain config and data.
  std::vector<std::string> env = {"XDG_CONFIG_HOME=" + options.folder + "/config" + own,
                                  "XDG_DATA_HOME=" + options.folder + "/data" + own};
  env.insert(env.end(), options.env.begin(), options.env.end());
  return std::make_unique<ChildProcess>(argv, env, options.folder + "/" + name + ".txt");
}

ClientRunResult RunClient(const std::string& script, const ClientRunOptions& options,
                          const std::function<void(const OutputSoFar&)>& whileRunning) {
  ClientRunResult run;
  std::unique_ptr<ChildProcess> child = StartClient(script, options);
  if (!child) return run;
  // Runs on this thread before the wait below, so it has to return for the run to go on. The
  // reader refers to the local `child` and must not be kept after this call.
  if (whileRunning) whileRunning([&child] { return child->Output(); });
  run.code = child->Wait(options.seconds);
  run.output = child->Output();
  return run;
}

void RemoveOrKeep(const std::string& folder) {
  // Being set is enough, even to an empty value.
  if (std::getenv("LUDO_KEEP_SHOTS")) {
    std::printf("kept %s\n", folder.c_str());
    return;
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

RgbaImage LoadPng(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  RgbaImage image;
  std::string error;
  EXPECT_TRUE(NewStbImageCodec()->Decode(bytes, &image, &error)) << file << ": " << error;
  return image;
}

Rgb PixelAt(const RgbaImage& image, float fx, float fy) {
  int x = static_cast<int>(fx * static_cast<float>(image.width));
  int y = static_cast<int>(fy * static_cast<float>(image.height));
  // Both fractions must be at least 0 and below 1, and the picture not empty: nothing is clamped.
  // In a 720x1280 picture (0.5, 0.25) is x 360, y 320, so the offset is (320 * 720 + 360) * 4 =
  // 923040.
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2]};
}

::testing::AssertionResult Near(Rgb found, Rgb expected) {
  // The limit is exclusive: a channel that is off by 23 passes, by 24 fails.
  if (std::abs(found.r - expected.r) < 24 && std::abs(found.g - expected.g) < 24 && std::abs(found.b - expected.b) < 24) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "found (" << found.r << "," << found.g << "," << found.b << "), expected ("
                                       << expected.r << "," << expected.g << "," << expected.b << ")";
}

double DarkShare(const RgbaImage& image, float fy0, float fy1, float fx0, float fx1) {
  int count = 0, all = 0;
  // The end row and column are left out, so bands that touch share no pixels: 0.25 to 0.5 of 1280
  // rows is 320 to 639.
  for (int y = static_cast<int>(fy0 * image.height); y < static_cast<int>(fy1 * image.height); ++y) {
    for (int x = static_cast<int>(fx0 * image.width); x < static_cast<int>(fx1 * image.width); ++x) {
      const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
      count += p[0] < 110 && p[1] < 110 && p[2] < 130;
      ++all;
    }
  }
  // A band too thin to hold a pixel gives 0 instead of dividing by zero.
  return all == 0 ? 0 : static_cast<double>(count) / all;
}

}  // namespace ludo::testing
