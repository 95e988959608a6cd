// ImageTextureCache: one SDL texture per live picture.
//
// Pictures are keyed by the address they are shared under and watched through a weak pointer, so a
// picture that dies loses its texture at the next Sweep() and a new picture that happens to reuse the
// address gets a fresh one. Pictures are treated as immutable while they live. At most `capacity`
// textures are kept; beyond that the least recently drawn goes. Owns its textures; the SDL renderer
// must outlive the cache. Not thread-safe (the render thread only).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

#include "base/rgba_image.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace ludo {

class ImageTextureCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 256;

  explicit ImageTextureCache(SDL_Renderer* renderer, std::size_t capacity = kDefaultCapacity);
  ~ImageTextureCache();
  ImageTextureCache(const ImageTextureCache&) = delete;
  ImageTextureCache& operator=(const ImageTextureCache&) = delete;

  // The texture of `image`, made on first use (alpha-blended, linear scaling). Null for a null or
  // empty picture, one whose pixel buffer is short, or one the renderer refuses (too large). The
  // texture stays valid until the next Sweep() or Get().
  SDL_Texture* Get(const std::shared_ptr<const RgbaImage>& image);

  // Frees the textures of pictures that no longer live.
  void Sweep();

  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const RgbaImage> picture;
    SDL_Texture* texture = nullptr;
    std::uint64_t last_use = 0;
  };

  void EvictLeastRecent();

  SDL_Renderer* renderer_;
  std::size_t capacity_;
  std::uint64_t clock_ = 0;
  std::unordered_map<const RgbaImage*, Entry> entries_;
};

}  // namespace ludo
