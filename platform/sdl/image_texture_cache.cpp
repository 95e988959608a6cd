#include "platform/sdl/image_texture_cache.h"

#include <SDL.h>

#include <algorithm>

namespace ludo {

ImageTextureCache::ImageTextureCache(SDL_Renderer* renderer, std::size_t capacity)
    : renderer_(renderer), capacity_(std::max<std::size_t>(capacity, 1)) {}

ImageTextureCache::~ImageTextureCache() {
  for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* ImageTextureCache::Get(const std::shared_ptr<const RgbaImage>& image) {
  if (!image || image->empty() || image->pixels.size() < image->ByteSize()) return nullptr;
  ++clock_;
  auto found = entries_.find(image.get());
  if (found != entries_.end()) {
    if (found->second.picture.lock() == image) {
      found->second.last_use = clock_;
      return found->second.texture;
    }
    // The old picture died and this one was born at its address.
    SDL_DestroyTexture(found->second.texture);
    entries_.erase(found);
  }

  SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                           image->width, image->height);
  if (texture == nullptr) return nullptr;
  if (SDL_UpdateTexture(texture, nullptr, image->pixels.data(), image->width * 4) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  // A picture with no transparent pixel is copied rather than blended (the same result, and far
  // cheaper in SDL's software renderer); a tint with alpha below one still blends (see DrawImage).
  bool opaque = true;
  for (std::size_t i = 3; opaque && i < image->pixels.size(); i += 4) opaque = image->pixels[i] == 255;
  SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  if (entries_.size() >= capacity_) EvictLeastRecent();
  entries_.emplace(image.get(), Entry{image, texture, clock_});
  return texture;
}

void ImageTextureCache::Sweep() {
  std::erase_if(entries_, [](auto& item) {
    if (!item.second.picture.expired()) return false;
    SDL_DestroyTexture(item.second.texture);
    return true;
  });
}

void ImageTextureCache::EvictLeastRecent() {
  auto oldest = std::min_element(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) {
    return a.second.last_use < b.second.last_use;
  });
  if (oldest == entries_.end()) return;
  SDL_DestroyTexture(oldest->second.texture);
  entries_.erase(oldest);
}

}  // namespace ludo
