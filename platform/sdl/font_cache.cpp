/*
 * Opens SDL_ttf fonts on demand and keeps each one under its pixel size and weight. Create starts
 * the library and opens both faces once at 16 pixels, so a bad font file fails there and not in
 * the middle of drawing. Reaching capacity closes every font rather than picking one to drop.
 */
#include "platform/sdl/font_cache.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace ludo {

std::unique_ptr<FontCache> FontCache::Create(FontFiles files, std::string* error, std::size_t capacity) {
  if (TTF_Init() != 0) {
    if (error != nullptr) *error = std::string("SDL_ttf did not start: ") + TTF_GetError();
    return nullptr;
  }
  // At least two slots, so adding the bold face in the loop below does not close the regular one.
  std::unique_ptr<FontCache> cache(new FontCache(std::move(files), std::max<std::size_t>(capacity, 2)));
  for (bool bold : {false, true}) {
    if (cache->Get(16, bold) != nullptr) continue;
    if (error != nullptr) {
      *error = "cannot open font " + (bold ? cache->files_.bold : cache->files_.regular) + ": " + TTF_GetError();
    }
    return nullptr;  // the destructor balances TTF_Init
  }
  return cache;
}

FontCache::~FontCache() {
  // Fonts have to be closed while SDL_ttf is still running.
  CloseAll();
  TTF_Quit();
}

TTF_Font* FontCache::Get(int pixel_size, bool bold) {
  pixel_size = std::clamp(pixel_size, 1, 1000);
  auto key = std::make_pair(pixel_size, bold);
  if (auto found = fonts_.find(key); found != fonts_.end()) return found->second;
  if (fonts_.size() >= capacity_) CloseAll();  // rare: sizes animate; rendered text is kept elsewhere
  TTF_Font* font = TTF_OpenFont((bold ? files_.bold : files_.regular).c_str(), pixel_size);
  if (font == nullptr) return nullptr;
  if (bold && files_.synthesize_bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
  fonts_.emplace(key, font);
  return font;
}

void FontCache::CloseAll() {
  for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  fonts_.clear();
}

}  // namespace ludo
