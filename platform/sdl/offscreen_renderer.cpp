/*
 * Builds three layers in order: an RGBA surface, a software SDL renderer that draws into it, and
 * an SdlRenderer on top. When a step fails, Create returns null and the destructor frees whatever
 * was already made. Teardown runs in reverse, because each layer uses the one below it.
 */
#include "platform/sdl/offscreen_renderer.h"

#include <SDL.h>

namespace ludo {

std::unique_ptr<OffscreenRenderer> OffscreenRenderer::Create(std::string* error) {
  std::unique_ptr<OffscreenRenderer> offscreen(new OffscreenRenderer());
  offscreen->surface_ = SDL_CreateRGBSurfaceWithFormat(0, SdlRenderer::kCanvasWidth, SdlRenderer::kCanvasHeight, 32,
                                                       SDL_PIXELFORMAT_RGBA32);
  if (offscreen->surface_ == nullptr) {
    if (error != nullptr) *error = std::string("SDL_CreateRGBSurfaceWithFormat: ") + SDL_GetError();
    return nullptr;
  }
  offscreen->sdl_renderer_ = SDL_CreateSoftwareRenderer(offscreen->surface_);
  if (offscreen->sdl_renderer_ == nullptr) {
    if (error != nullptr) *error = std::string("SDL_CreateSoftwareRenderer: ") + SDL_GetError();
    return nullptr;
  }
  offscreen->renderer_ = SdlRenderer::Create(offscreen->sdl_renderer_, error);
  if (!offscreen->renderer_) return nullptr;
  return offscreen;
}

OffscreenRenderer::~OffscreenRenderer() {
  renderer_.reset();  // its textures belong to the SDL renderer
  // Null when Create stopped early. The renderer draws into the surface, so it goes first.
  if (sdl_renderer_ != nullptr) SDL_DestroyRenderer(sdl_renderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
}

}  // namespace ludo
