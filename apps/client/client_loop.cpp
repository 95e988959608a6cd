/*
 * Runs the client's frames in a window or headless and turns the outcome into an exit code. Both
 * loops build a Runtime, add HTTP polling to it, load the start scene and create a Driver if there
 * is a script. Each turn then runs one Frame and one driver Tick, until the app quits or the
 * script finishes. The window loop also pumps events and presents; the headless one normally
 * advances a manual clock and draws only for screenshots. After the loop, onApplicationQuit is
 * invoked before the driver's result is read.
 */
#include "apps/client/client_loop.h"

#include <chrono>
#include <iostream>
#include <memory>
#include <thread>

#include "apps/client/scene_registry.h"
#include "art/pixel_scale.h"
#include "client/automation/driver.h"
#include "engine/clock.h"
#include "engine/runtime.h"
#include "platform/http_client.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_renderer.h"
#include "platform/sdl/sdl_window.h"
#include "platform/services.h"

namespace ludo {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// Returns an empty string on success and the reason otherwise; both screenshot callbacks pass this
// straight on to the driver.
std::string SaveFrame(Renderer& renderer, const std::string& path) {
  RgbaImage image;
  if (!renderer.ReadPixels(&image)) return "the renderer kept no picture of the frame";
  std::string error;
  if (!SavePng(image, path, &error)) return error;
  return {};
}

// Polls the installed HTTP client once a frame, before the components update.
void AddPlatformServices(Runtime& runtime) {
  runtime.AddService([] {
    // Looks the client up every frame rather than keeping a pointer, so it follows whatever is
    // installed at the time and does nothing when there is none.
    if (HttpClient* http = Services::Get().http) http->Poll();
  });
}

// A null result with `ok` true means there is no script. `ok` false means the script did not load,
// and callers must check it before entering their loop.
std::unique_ptr<Driver> MakeDriver(Runtime& runtime, const LoopOptions& options, Driver::ScreenshotFn shot,
                                   bool* ok) {
  *ok = true;
  if (options.script.empty()) return nullptr;
  auto driver = std::make_unique<Driver>(runtime, std::move(shot), std::cout);
  std::string error;
  if (!driver->Load(options.script, &error)) {
    std::cerr << options.script_name << ": " << error << "\n";
    *ok = false;
  }
  return driver;
}

int Finish(const Driver* driver) {
  if (driver && driver->failed()) return 1;
  return 0;
}

int RunWindow(const LoopOptions& options) {
  std::string error;
  SdlWindowOptions window_options;
  window_options.fit_screen = true;
  auto window = SdlWindow::Open(window_options, &error);
  if (!window) {
    std::cerr << "cannot open the window: " << error << "\n";
    return 1;
  }
  // The art is drawn once, at the window's real pixel size.
  art::SetPixelsPerUnit(window->pixels_per_unit());
  SteadyClock clock;
  Runtime runtime(clock, static_cast<std::uint64_t>(clock.Now() * 1e6));
  AddPlatformServices(runtime);
  runtime.SetRenderer(&window->renderer());
  runtime.scenes().LoadScene(RegisterAllScenes(runtime.scenes()));
  bool ok = true;
  auto driver = MakeDriver(
      runtime, options, [&](const std::string& path) { return SaveFrame(window->renderer(), path); }, &ok);
  if (!ok) return 1;
  // With vsync on, presenting already waits for the display, so the loop sleeps only without it.
  const bool paced = !window->vsync();
  auto next = std::chrono::steady_clock::now();
  while (!runtime.quitRequested()) {
    if (!window->PumpEvents(runtime.input())) break;
    runtime.Frame();
    if (driver) {
      driver->Tick();
      if (driver->finished()) break;
    }
    window->Present();
    if (paced) {
      // The deadline moves by a fixed 16666 microseconds instead of restarting from now, so a
      // slightly late frame is made up by a shorter sleep.
      next += std::chrono::microseconds(static_cast<long>(kFrameSeconds * 1e6));
      std::this_thread::sleep_until(next);
      // After falling more than 100 ms behind, the schedule restarts from now. Otherwise a
      // one-second stall would be followed by some 60 frames without any sleep.
      if (std::chrono::steady_clock::now() > next + std::chrono::milliseconds(100)) next = std::chrono::steady_clock::now();
    }
  }
  runtime.onApplicationQuit.Invoke();
  return Finish(driver.get());
}

int RunHeadless(const LoopOptions& options) {
  ManualClock manual;
  SteadyClock steady;
  // The manual clock moves only when the loop advances it, so each frame lasts 1/60 s for the app
  // however long it really took.
  Clock& clock = options.realtime ? static_cast<Clock&>(steady) : manual;
  Runtime runtime(clock, 1);
  AddPlatformServices(runtime);
  runtime.scenes().LoadScene(RegisterAllScenes(runtime.scenes()));
  std::unique_ptr<OffscreenRenderer> offscreen;
  bool ok = true;
  auto driver = MakeDriver(
      runtime, options,
      [&](const std::string& path) -> std::string {
        std::string error;
        // Created at the first screenshot and reused afterwards, so a run without screenshots
        // needs no renderer.
        if (!offscreen && !(offscreen = OffscreenRenderer::Create(&error))) return error;
        runtime.Render(offscreen->renderer());
        return SaveFrame(offscreen->renderer(), path);
      },
      &ok);
  if (!ok) return 1;
  auto next = std::chrono::steady_clock::now();
  while (!runtime.quitRequested()) {
    if (options.realtime) {
      next += std::chrono::microseconds(static_cast<long>(kFrameSeconds * 1e6));
      std::this_thread::sleep_until(next);
    } else {
      manual.Advance(kFrameSeconds);
    }
    runtime.Frame();
    if (driver) {
      driver->Tick();
      if (driver->finished()) break;
    }
  }
  runtime.onApplicationQuit.Invoke();
  return Finish(driver.get());
}

}  // namespace

int RunClient(const LoopOptions& options) {
  return options.headless ? RunHeadless(options) : RunWindow(options);
}

}  // namespace ludo
