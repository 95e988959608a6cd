// OffscreenRenderer: the window's drawing code on a 720 x 1280 picture in memory.
//
// An SDL software renderer over an RGBA surface: no window, no display, no video driver. The headless
// client draws a frame through renderer() when it wants a screenshot, then reads it with
// renderer().ReadPixels(), which gives exactly 720 x 1280 pixels. The last finished frame stays
// readable until the next BeginFrame. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/sdl/sdl_renderer.h"

struct SDL_Surface;
struct SDL_Renderer;

namespace ludo {

class OffscreenRenderer {
 public:
  // Null with `error` set when SDL cannot make the surface or renderer, or the fonts are missing.
  static std::unique_ptr<OffscreenRenderer> Create(std::string* error);
  ~OffscreenRenderer();
  OffscreenRenderer(const OffscreenRenderer&) = delete;
  OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

  SdlRenderer& renderer() { return *renderer_; }

 private:
  OffscreenRenderer() = default;

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* sdl_renderer_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace ludo
