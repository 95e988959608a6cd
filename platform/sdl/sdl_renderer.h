// SdlRenderer: the engine's Renderer drawn through an SDL_Renderer.
//
// The 720 x 1280 canvas is mapped onto the target with SDL's logical size: scaled uniformly, centred,
// letterboxed in black. Shapes are triangle meshes (SDL_RenderGeometry) with alpha blending; pictures
// and text are textures held in bounded caches. Text is rasterized at the target's pixel density, so
// it stays sharp in a small or large window.
//
// Frame protocol: BeginFrame ... EndFrame, then, on a window, Present(). EndFrame does not present:
// ReadPixels() returns the finished frame only between EndFrame and Present() (or the next
// BeginFrame), because a presented back buffer is undefined. A target without a window (the
// offscreen renderer) never presents, so its last frame stays readable.
//
// Does not own the SDL_Renderer, which must outlive it. One thread only.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/renderer.h"

struct SDL_Renderer;

namespace ludo {

class FontCache;
class ImageTextureCache;
class TextTextureCache;
struct ShapeMesh;

class SdlRenderer final : public Renderer {
 public:
  static constexpr int kCanvasWidth = 720;
  static constexpr int kCanvasHeight = 1280;

  // Sets the logical size and blending on `renderer` and opens the fonts (see font_files.h).
  // Null with `error` set when SDL_ttf cannot start or a font file is missing.
  static std::unique_ptr<SdlRenderer> Create(SDL_Renderer* renderer, std::string* error);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Clears the letterbox black and the canvas to `clear`; frees textures of pictures that died.
  void BeginFrame(Color clear) override;
  void FillRect(const Rect& rect, Color color) override;
  void FillRoundedRect(const Rect& rect, float radius, Color color) override;
  void FillCircle(Vec2 center, float radius, Color color) override;
  void FillRing(Vec2 center, float outer, float inner, float fraction, Color color) override;
  void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) override;
  void DrawImage(const std::shared_ptr<const RgbaImage>& image, const Rect& rect, Color tint) override;
  // Text taller than `rect` overflows it evenly above and below; it is not clipped.
  void DrawText(std::string_view text, const Rect& rect, float size, Color color, TextAlign align,
                bool bold) override;
  void EndFrame() override;
  void SetClipRect(const Rect* rect) override;

  // The canvas area of the finished frame at the target's resolution (720 x 1280 offscreen; the
  // letterboxed area of a window), RGBA. False before the first EndFrame, after Present(), or when
  // SDL cannot read the target.
  bool ReadPixels(RgbaImage* out) override;

  // Shows the finished frame on a window target (SDL_RenderPresent).
  void Present();

  // Output pixels per canvas unit in the current frame.
  float pixels_per_unit() const { return pixels_per_unit_; }
  std::size_t cached_image_count() const;
  std::size_t cached_text_count() const;

 private:
  SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontCache> fonts);
  void FillMesh(const ShapeMesh& mesh, Color color);
  void UseBlendFor(Color color);

  SDL_Renderer* renderer_;
  // Declared in dependency order: textures go before the fonts, fonts before SDL_ttf stops.
  std::unique_ptr<FontCache> fonts_;
  std::unique_ptr<ImageTextureCache> images_;
  std::unique_ptr<TextTextureCache> texts_;
  float pixels_per_unit_ = 1;
  bool frame_ready_ = false;
  bool opaque_fill_ = false;  // the draw blend mode is NONE (opaque fills) rather than BLEND
};

}  // namespace ludo
