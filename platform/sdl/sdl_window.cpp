#include "platform/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>

#include "platform/sdl/sdl_input.h"

namespace ludo {
namespace {

std::unique_ptr<SdlWindow> Fail(std::string* error, const std::string& what) {
  if (error != nullptr) *error = what + ": " + SDL_GetError();
  return nullptr;
}

}  // namespace

std::unique_ptr<SdlWindow> SdlWindow::Open(const SdlWindowOptions& options, std::string* error) {
  std::unique_ptr<SdlWindow> window(new SdlWindow());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return Fail(error, "SDL video did not start");
  window->video_started_ = true;

  int width = options.width, height = options.height;
  SDL_Rect usable;
  if (options.fit_screen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.h > 0) {
    height = usable.h * 9 / 10;
    width = height * 9 / 16;
    if (width > usable.w * 9 / 10) {
      width = usable.w * 9 / 10;
      height = width * 16 / 9;
    }
  }
  window->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                     width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window->window_ == nullptr) return Fail(error, "SDL_CreateWindow");

  if (!options.software) {
    window->sdl_renderer_ =
        SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (window->sdl_renderer_ == nullptr) {
    // Draw straight into the window's own framebuffer; otherwise SDL opens an OpenGL context only to
    // ask whether it is accelerated. An SDL_FRAMEBUFFER_ACCELERATION in the environment still wins.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    window->sdl_renderer_ = SDL_CreateRenderer(window->window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (window->sdl_renderer_ == nullptr) return Fail(error, "SDL_CreateRenderer");

  window->renderer_ = SdlRenderer::Create(window->sdl_renderer_, error);
  if (!window->renderer_) return nullptr;
  window->input_ = std::make_unique<SdlInput>();
  SDL_StartTextInput();
  return window;
}

SdlWindow::~SdlWindow() {
  if (input_) SDL_StopTextInput();
  renderer_.reset();  // its textures belong to the SDL renderer
  if (sdl_renderer_ != nullptr) SDL_DestroyRenderer(sdl_renderer_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (video_started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::PumpEvents(Input& input) {
  bool running = true;
  SDL_Event event;
  while (SDL_PollEvent(&event) != 0) running = input_->Translate(event, input) && running;
  return running;
}

void SdlWindow::Present() { renderer_->Present(); }

float SdlWindow::pixels_per_unit() const {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdl_renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return 1;
  return std::min(static_cast<float>(w) / 720.0f, static_cast<float>(h) / 1280.0f);
}

std::string SdlWindow::renderer_name() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_renderer_, &info) != 0 || info.name == nullptr) return "";
  return info.name;
}

bool SdlWindow::vsync() const {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(sdl_renderer_, &info) != 0) return false;
  // SDL 2.26's software renderer sets the vsync flag but presents at once (120 frames in under a
  // tenth of a second under Xvfb), so it does not count.
  if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) return false;
  return (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
}

}  // namespace ludo
