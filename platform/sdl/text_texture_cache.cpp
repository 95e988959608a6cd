/*
 * Looks a string up by a key made of everything that affects its picture, and on a miss renders it
 * with SDL_ttf, makes room and stores the texture. The list keeps the entries in order of use and
 * the map holds iterators into it, so a hit costs one lookup and a relink. List, map and the texel
 * total must change together.
 */
#include "platform/sdl/text_texture_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/sdl/font_cache.h"

namespace ludo {
namespace {

// The text goes last, after fields that hold no '/', so a slash inside it cannot make two requests
// share a key. Unwrapped regular text at size 20 starts with "20/r/0/".
std::string KeyOf(std::string_view text, int pixel_size, bool bold, int wrap_pixels, TextAlign align) {
  std::string key = std::to_string(pixel_size) + '/' + (bold ? 'b' : 'r') + '/' + std::to_string(wrap_pixels) +
                    '/' + std::to_string(static_cast<int>(align)) + '/';
  key.append(text);
  return key;
}

int WrappedAlignOf(TextAlign align) {
  switch (align) {
    case TextAlign::kCenter: return TTF_WRAPPED_ALIGN_CENTER;
    case TextAlign::kRight: return TTF_WRAPPED_ALIGN_RIGHT;
    case TextAlign::kLeft: break;
  }
  return TTF_WRAPPED_ALIGN_LEFT;
}

std::size_t Area(const TextTexture& t) { return static_cast<std::size_t>(t.width) * t.height; }

}  // namespace

// Capacity is at least 1 because Get returns a pointer to an entry the cache holds.
TextTextureCache::TextTextureCache(SDL_Renderer* renderer, FontCache* fonts, std::size_t capacity,
                                   std::size_t max_pixels)
    : renderer_(renderer), fonts_(fonts), capacity_(std::max<std::size_t>(capacity, 1)), max_pixels_(max_pixels) {}

TextTextureCache::~TextTextureCache() {
  for (Entry& entry : entries_) SDL_DestroyTexture(entry.value.texture);
}

const TextTexture* TextTextureCache::Get(std::string_view text, int pixel_size, bool bold, int wrap_pixels,
                                         TextAlign align) {
  if (text.empty()) return nullptr;
  std::string key = KeyOf(text, pixel_size, bold, wrap_pixels, align);
  if (auto found = index_.find(key); found != index_.end()) {
    // splice relinks the node without moving it, so the iterator stored in index_ stays valid.
    entries_.splice(entries_.begin(), entries_, found->second);
    return &entries_.front().value;
  }
  TextTexture rendered = Render(text, pixel_size, bold, wrap_pixels, align);
  // A failure is not stored, so the next Get with the same arguments tries again.
  if (rendered.texture == nullptr) return nullptr;
  // Room is made before the insert, so the new entry cannot be the one evicted.
  Trim(Area(rendered));
  pixels_ += Area(rendered);
  entries_.push_front(Entry{key, rendered});
  index_.emplace(std::move(key), entries_.begin());
  return &entries_.front().value;
}

TextTexture TextTextureCache::Render(std::string_view text, int pixel_size, bool bold, int wrap_pixels,
                                     TextAlign align) {
  TTF_Font* font = fonts_->Get(pixel_size, bold);
  if (font == nullptr) return {};
  // The alignment is a setting of the shared font, so it has to be set again before each render.
  TTF_SetFontWrappedAlign(font, WrappedAlignOf(align));
  std::string terminated(text);  // SDL_ttf reads up to the first NUL
  // A negative wrap width would become a huge Uint32, so it is raised to 0.
  SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, terminated.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(std::max(wrap_pixels, 0)));
  if (surface == nullptr) return {};
  TextTexture out{SDL_CreateTextureFromSurface(renderer_, surface), surface->w, surface->h};
  SDL_FreeSurface(surface);
  if (out.texture != nullptr) {
    SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
  }
  return out;
}

// Drops entries from the back until one more fits: the count must end below capacity_, not at it.
void TextTextureCache::Trim(std::size_t incoming_pixels) {
  while (!entries_.empty() &&
         (entries_.size() >= capacity_ || pixels_ + incoming_pixels > max_pixels_)) {
    Entry& oldest = entries_.back();
    pixels_ -= Area(oldest.value);
    SDL_DestroyTexture(oldest.value.texture);
    // Must come before pop_back, because the key it reads lives in the list node.
    index_.erase(oldest.key);
    entries_.pop_back();
  }
}

}  // namespace ludo
