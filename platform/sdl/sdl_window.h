// SdlWindow: the app's window, its renderer and its input.
//
// Opens SDL's video subsystem (counted, so it lives beside SDL audio), a resizable window of a phone's
// portrait shape and an accelerated renderer with vsync, falling back to SDL's software renderer
// (the only one under Xvfb). Text input is started once, for the whole life of the window.
//
// The main loop, once a frame:
//   if (!window->PumpEvents(input)) quit;        // input in canvas units
//   runtime.Frame();                              // draws through window->renderer()
//   [optional: window->renderer().ReadPixels()]   // the frame just finished
//   window->Present();                            // shows it
// Resizing needs nothing from the caller: SDL recomputes the letterbox when the window's size
// changes and the renderer rasterizes text for the new size from the next frame on. Whether Present()
// waits for the display is what vsync() reports; when it does not, the caller paces the frames.
// One per process; main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/input.h"
#include "platform/sdl/sdl_renderer.h"

struct SDL_Window;
struct SDL_Renderer;

namespace ludo {

class SdlInput;

struct SdlWindowOptions {
  int width = 450;   // window size in screen coordinates
  int height = 800;
  std::string title = "Ludo League";
  bool software = false;  // skip the accelerated renderer
  // Ignore width and height: open at a phone's 9:16 shape, 90 % of the usable screen height (less if
  // the screen is narrower than that), centred.
  bool fit_screen = false;
};

class SdlWindow {
 public:
  // Null with `error` set when there is no display, or the window, renderer or fonts fail.
  static std::unique_ptr<SdlWindow> Open(const SdlWindowOptions& options, std::string* error);
  ~SdlWindow();
  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;

  // Drains SDL's event queue into `input`. False once the user asked to quit (window closed).
  bool PumpEvents(Input& input);

  // Shows the frame finished by the renderer's EndFrame().
  void Present();

  SdlRenderer& renderer() { return *renderer_; }
  // Output pixels per canvas unit right now (above 1/1.6 on a high-density screen, where SDL gives
  // the renderer more pixels than the window has screen coordinates).
  float pixels_per_unit() const;
  // SDL's name of the renderer in use: "software", "opengl", ...
  std::string renderer_name() const;
  // Whether Present() waits for the display: the renderer asked for vsync and is not SDL's
  // software renderer (which claims vsync but never waits).
  bool vsync() const;
  // The SDL window, for what this class does not wrap (title, icon, synthetic events in tests).
  SDL_Window* sdl_window() const { return window_; }

 private:
  SdlWindow() = default;

  bool video_started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<SdlInput> input_;
};

}  // namespace ludo
