// Renderer: what the engine draws through. Coordinates are canvas units (720 x 1280, y down); the
// implementation scales them to its target. The SDL window implements it, a null renderer draws
// nothing, and tests record calls.
#pragma once

#include <memory>
#include <string_view>

#include "engine/math.h"
#include "base/rgba_image.h"

namespace ludo {

enum class TextAlign { kLeft, kCenter, kRight };

class Renderer {
 public:
  virtual ~Renderer() = default;

  virtual void BeginFrame(Color clear) = 0;
  virtual void FillRect(const Rect& rect, Color color) = 0;
  virtual void FillRoundedRect(const Rect& rect, float radius, Color color) = 0;
  virtual void FillCircle(Vec2 center, float radius, Color color) = 0;
  // A ring between two radii, drawn clockwise from the top over `fraction` (0..1) of the turn.
  virtual void FillRing(Vec2 center, float outer, float inner, float fraction, Color color) = 0;
  virtual void FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) = 0;
  // Draws a picture stretched over `rect`, multiplied by `tint`. The renderer may cache the picture
  // while the shared pointer lives.
  virtual void DrawImage(const std::shared_ptr<const RgbaImage>& image, const Rect& rect, Color tint) = 0;
  // Draws UTF-8 text in `rect`, vertically centred, wrapped at the rectangle's width.
  virtual void DrawText(std::string_view text, const Rect& rect, float size, Color color, TextAlign align,
                        bool bold) = 0;
  virtual void EndFrame() = 0;
  // Limits later drawing to `rect` (canvas units) until the next call; null draws everywhere again.
  // A frame starts unclipped. A renderer that cannot clip ignores it (the default).
  virtual void SetClipRect(const Rect* rect) { (void)rect; }

  // The pixels of the last finished frame; false when this renderer keeps none.
  virtual bool ReadPixels(RgbaImage* out) = 0;
};

class NullRenderer final : public Renderer {
 public:
  void BeginFrame(Color) override {}
  void FillRect(const Rect&, Color) override {}
  void FillRoundedRect(const Rect&, float, Color) override {}
  void FillCircle(Vec2, float, Color) override {}
  void FillRing(Vec2, float, float, float, Color) override {}
  void FillTriangle(Vec2, Vec2, Vec2, Color) override {}
  void DrawImage(const std::shared_ptr<const RgbaImage>&, const Rect&, Color) override {}
  void DrawText(std::string_view, const Rect&, float, Color, TextAlign, bool) override {}
  void EndFrame() override {}
  bool ReadPixels(RgbaImage*) override { return false; }
};

}  // namespace ludo
