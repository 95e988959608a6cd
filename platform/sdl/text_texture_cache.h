// TextTextureCache: rendered strings kept as textures, least recently drawn first out.
//
// Text is rendered white (TTF_RenderUTF8_Blended_Wrapped) so one texture serves every colour through
// the texture's colour and alpha modulation. An entry is one string at one pixel size, weight, wrap
// width and alignment. The cache keeps at most `capacity` entries and `max_pixels` texels in all, so
// a label that changes every frame (a countdown) costs a bounded amount of memory. Owns its textures;
// the SDL renderer and the font cache must outlive it. Not thread-safe.
#pragma once

#include <cstddef>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/renderer.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ludo {

class FontCache;

struct TextTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels
  int height = 0;
};

class TextTextureCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 512;
  static constexpr std::size_t kDefaultMaxPixels = 16 * 1024 * 1024;  // 64 MB of RGBA

  TextTextureCache(SDL_Renderer* renderer, FontCache* fonts, std::size_t capacity = kDefaultCapacity,
                   std::size_t max_pixels = kDefaultMaxPixels);
  ~TextTextureCache();
  TextTextureCache(const TextTextureCache&) = delete;
  TextTextureCache& operator=(const TextTextureCache&) = delete;

  // `text` rendered at `pixel_size`, lines broken at `wrap_pixels` (0: only at '\n') and aligned
  // within the block by `align`. Null for empty text or when SDL_ttf or SDL fails. The pointer stays
  // valid until the next Get().
  const TextTexture* Get(std::string_view text, int pixel_size, bool bold, int wrap_pixels, TextAlign align);

  std::size_t size() const { return entries_.size(); }
  std::size_t pixels() const { return pixels_; }

 private:
  struct Entry {
    std::string key;
    TextTexture value;
  };

  TextTexture Render(std::string_view text, int pixel_size, bool bold, int wrap_pixels, TextAlign align);
  void Trim(std::size_t incoming_pixels);

  SDL_Renderer* renderer_;
  FontCache* fonts_;
  std::size_t capacity_;
  std::size_t max_pixels_;
  std::size_t pixels_ = 0;
  std::list<Entry> entries_;  // most recently used first
  std::unordered_map<std::string, std::list<Entry>::iterator> index_;
};

}  // namespace ludo
