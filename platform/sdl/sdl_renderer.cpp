/*
 * Draws rectangles, meshes, pictures and text through an SDL renderer whose logical size is the
 * canvas, so callers work in canvas units at any output size. A frame runs from BeginFrame through
 * the drawing calls to EndFrame, after which it can be read back and presented. BeginFrame
 * measures how many output pixels one canvas unit covers; the curved shapes receive that scale,
 * and text is rendered at it. opaque_fill_ mirrors SDL's draw blend mode, so the two must change
 * together.
 */
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/sdl/font_cache.h"
#include "platform/sdl/image_texture_cache.h"
#include "platform/sdl/shape_mesh.h"
#include "platform/sdl/text_texture_cache.h"

namespace ludo {
namespace {

// Clamped before scaling, so a value outside 0..1 cannot wrap around in a Uint8: 1.2 gives 255,
// and 0.5 gives 127.5, rounded to 128.
Uint8 Channel(float value) { return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

void SetDrawColor(SDL_Renderer* renderer, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetRenderDrawColor(renderer, s.r, s.g, s.b, s.a);
}

// Modulation stays on a texture after the draw, and cached textures are drawn again in other
// colours, so DrawImage and DrawText set it before each copy.
void SetModulation(SDL_Texture* texture, Color c) {
  SDL_Color s = ToSdl(c);
  SDL_SetTextureColorMod(texture, s.r, s.g, s.b);
  SDL_SetTextureAlphaMod(texture, s.a);
}

// Where SDL puts the canvas in an output of `width` x `height` pixels: uniform scale, centred.
SDL_Rect CanvasArea(int width, int height) {
  // The smaller ratio wins, so the whole canvas fits. An output of 1080 x 2400 has ratios 1.5 and
  // 1.875, which gives an area of 1080 x 1920 with bars of 240 pixels above and below.
  float scale = std::min(static_cast<float>(width) / SdlRenderer::kCanvasWidth,
                         static_cast<float>(height) / SdlRenderer::kCanvasHeight);
  // The bound keeps rounding from making the area larger than the output, which ReadPixels would
  // then read beyond.
  int w = std::min(width, static_cast<int>(std::lround(SdlRenderer::kCanvasWidth * scale)));
  int h = std::min(height, static_cast<int>(std::lround(SdlRenderer::kCanvasHeight * scale)));
  return {(width - w) / 2, (height - h) / 2, w, h};
}

}  // namespace

// The SDL renderer stays the caller's and must outlive this object. Its logical size is set last,
// so missing fonts leave it unchanged.
std::unique_ptr<SdlRenderer> SdlRenderer::Create(SDL_Renderer* renderer, std::string* error) {
  if (renderer == nullptr) {
    if (error != nullptr) *error = "no SDL renderer";
    return nullptr;
  }
  FontFiles files;
  if (!LocateFontFiles(&files, error)) return nullptr;
  std::unique_ptr<FontCache> fonts = FontCache::Create(std::move(files), error);
  if (!fonts) return nullptr;
  if (SDL_RenderSetLogicalSize(renderer, kCanvasWidth, kCanvasHeight) != 0) {
    if (error != nullptr) *error = std::string("SDL_RenderSetLogicalSize: ") + SDL_GetError();
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, std::move(fonts)));
}

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::unique_ptr<FontCache> fonts)
    : renderer_(renderer),
      fonts_(std::move(fonts)),
      images_(std::make_unique<ImageTextureCache>(renderer)),
      texts_(std::make_unique<TextTextureCache>(renderer, fonts_.get())) {}

// Textures go while the SDL renderer still exists, and the text cache goes before the fonts
// because it holds a plain pointer to their cache.
SdlRenderer::~SdlRenderer() {
  texts_.reset();
  images_.reset();
  fonts_.reset();
}

void SdlRenderer::BeginFrame(Color clear) {
  frame_ready_ = false;
  // A clip left over from the last frame would cut off the canvas fill below.
  SDL_RenderSetClipRect(renderer_, nullptr);
  images_->Sweep();
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  // The lower bound keeps the scale above zero, since DrawText divides by it.
  pixels_per_unit_ = std::max(std::min(sx, sy), 0.01f);

  // Blending is off so that the canvas fill replaces the black under it even when `clear` is
  // translucent.
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);  // the whole target, letterbox included
  SetDrawColor(renderer_, clear);
  SDL_FRect canvas{0, 0, kCanvasWidth, kCanvasHeight};
  SDL_RenderFillRectF(renderer_, &canvas);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Matches the blend mode just set. A stale true would make UseBlendFor skip the switch and leave
  // the first opaque fill blending.
  opaque_fill_ = false;
}

// Opaque fills are copied, not blended: the same pixels, and SDL's software renderer blends every
// pixel of a blended fill even at full alpha (a full-screen fill costs about 20 times as much).
void SdlRenderer::UseBlendFor(Color color) {
  const bool opaque = color.a >= 1.0f;
  if (opaque == opaque_fill_) return;
  opaque_fill_ = opaque;
  SDL_SetRenderDrawBlendMode(renderer_, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  UseBlendFor(color);
  SetDrawColor(renderer_, color);
  SDL_FRect r{rect.x, rect.y, rect.width, rect.height};
  SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::FillRoundedRect(const Rect& rect, float radius, Color color) {
  FillMesh(RoundedRectMesh(rect, radius, pixels_per_unit_), color);
}

void SdlRenderer::FillCircle(Vec2 center, float radius, Color color) {
  FillMesh(CircleMesh(center, radius, pixels_per_unit_), color);
}

void SdlRenderer::FillRing(Vec2 center, float outer, float inner, float fraction, Color color) {
  FillMesh(RingMesh(center, outer, inner, fraction, pixels_per_unit_), color);
}

void SdlRenderer::FillTriangle(Vec2 a, Vec2 b, Vec2 c, Color color) {
  FillMesh(ShapeMesh{{a, b, c}, {0, 1, 2}}, color);
}

// Draws a whole mesh in one colour. Each three indices name the corners of a triangle in `points`,
// so corners can be shared. A mesh without indices draws nothing.
void SdlRenderer::FillMesh(const ShapeMesh& mesh, Color color) {
  if (mesh.indices.empty()) return;
  UseBlendFor(color);
  SDL_Color sdl_color = ToSdl(color);
  std::vector<SDL_Vertex> vertices;
  vertices.reserve(mesh.points.size());
  for (Vec2 p : mesh.points) vertices.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, sdl_color, SDL_FPoint{0, 0}});
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()), mesh.indices.data(),
                     static_cast<int>(mesh.indices.size()));
}

void SdlRenderer::DrawImage(const std::shared_ptr<const RgbaImage>& image, const Rect& rect, Color tint) {
  if (!(rect.width > 0) || !(rect.height > 0)) return;
  SDL_Texture* texture = images_->Get(image);
  if (texture == nullptr) return;
  SetModulation(texture, tint);
  SDL_FRect dst{rect.x, rect.y, rect.width, rect.height};
  // An opaque picture is copied (ImageTextureCache); faded by its tint, it has to blend after all.
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  SDL_GetTextureBlendMode(texture, &mode);
  const bool fade = mode == SDL_BLENDMODE_NONE && tint.a < 1.0f;
  if (fade) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_RenderCopyF(renderer_, texture, nullptr, &dst);
  // The texture is cached and later draws share it, so its copy mode is put back.
  if (fade) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
}

void SdlRenderer::DrawText(std::string_view text, const Rect& rect, float size, Color color, TextAlign align,
                           bool bold) {
  if (text.empty() || !(size > 0)) return;
  const float ppu = pixels_per_unit_;
  // Clamped as floats, so an absurd size or width cannot overflow the conversion.
  int pixel_size = static_cast<int>(std::lround(std::clamp(size * ppu, 1.0f, 1000.0f)));
  // Rounded down so that wrapped lines do not pass the box edge: 100.4 units at 2 pixels per unit
  // give 200 pixels. A box without a width passes 0.
  int wrap = rect.width > 0 ? static_cast<int>(std::floor(std::min(rect.width * ppu, 65536.0f))) : 0;
  const TextTexture* rendered = texts_->Get(text, pixel_size, bold, wrap, align);
  if (rendered == nullptr) return;

  // The text was rendered in output pixels, so its size goes back to canvas units: at 1.5 pixels
  // per unit, 300 pixels are 200 units.
  float width = static_cast<float>(rendered->width) / ppu;
  float height = static_cast<float>(rendered->height) / ppu;
  float x = rect.x;
  // In a box of zero width the text is centred on rect.x; right-aligned, it ends there.
  if (align == TextAlign::kCenter) x += (rect.width - width) / 2;
  if (align == TextAlign::kRight) x += rect.width - width;
  float y = rect.y + (rect.height - height) / 2;
  // On whole output pixels, so the glyphs are copied one to one rather than resampled.
  SDL_FRect dst{std::round(x * ppu) / ppu, std::round(y * ppu) / ppu, width, height};
  SetModulation(rendered->texture, color);
  SDL_RenderCopyF(renderer_, rendered->texture, nullptr, &dst);
}

void SdlRenderer::SetClipRect(const Rect* rect) {
  if (rect == nullptr) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  // Logical units, as every other call; SDL scales the clip with the canvas.
  const int x = static_cast<int>(std::floor(rect->x)), y = static_cast<int>(std::floor(rect->y));
  // Edges round outwards so that partly covered units stay visible: x 10.4 with width 5 runs from
  // 10 to 16, a clip 6 wide. A negative size becomes 0.
  SDL_Rect clip{x, y, std::max(0, static_cast<int>(std::ceil(rect->x + rect->width)) - x),
                std::max(0, static_cast<int>(std::ceil(rect->y + rect->height)) - y)};
  SDL_RenderSetClipRect(renderer_, &clip);
}

void SdlRenderer::EndFrame() {
  SDL_RenderSetClipRect(renderer_, nullptr);
  // SDL may hold draw commands in a batch; flushing carries them out, so an offscreen surface has
  // the finished picture.
  SDL_RenderFlush(renderer_);
  frame_ready_ = true;
}

// Works from EndFrame until the next BeginFrame or Present. The picture has the canvas area's size
// in output pixels, so it is 720 x 1280 only when the scale is 1.
bool SdlRenderer::ReadPixels(RgbaImage* out) {
  if (!frame_ready_ || out == nullptr) return false;
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0 || width <= 0 || height <= 0) return false;
  // Read the whole target without the logical mapping, then keep the canvas area.
  std::vector<Uint8> full(static_cast<std::size_t>(width) * height * 4);
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  int status = SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, full.data(), width * 4);
  // Restored before the status is checked, so a failed read still leaves the canvas mapping in
  // place for later drawing.
  SDL_RenderSetLogicalSize(renderer_, kCanvasWidth, kCanvasHeight);
  if (status != 0) return false;

  SDL_Rect area = CanvasArea(width, height);
  out->width = area.w;
  out->height = area.h;
  out->pixels.resize(out->ByteSize());
  const std::size_t row_bytes = static_cast<std::size_t>(area.w) * 4;
  for (int row = 0; row < area.h; ++row) {
    // Skips the bars. With an output 1080 wide and an area starting at x 0, y 240, the first row
    // begins 240 * 1080 * 4 bytes in.
    const Uint8* from = full.data() + (static_cast<std::size_t>(area.y + row) * width + area.x) * 4;
    std::copy(from, from + row_bytes, out->pixels.data() + row * row_bytes);
  }
  return true;
}

void SdlRenderer::Present() {
  SDL_RenderPresent(renderer_);
  // SDL does not promise that the back buffer keeps its contents after presenting, so reads are
  // refused until another frame ends.
  frame_ready_ = false;
}

std::size_t SdlRenderer::cached_image_count() const { return images_->size(); }
std::size_t SdlRenderer::cached_text_count() const { return texts_->size(); }

}  // namespace ludo
