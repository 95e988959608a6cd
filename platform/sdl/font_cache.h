// FontCache: SDL_ttf fonts opened once per pixel size and weight.
//
// Holds a reference on SDL_ttf (TTF_Init / TTF_Quit are counted), so it works beside other users of
// the library. Fonts are closed when more than `capacity` sizes are open, and all of them with the
// cache. Not thread-safe.
#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/sdl/font_files.h"

typedef struct _TTF_Font TTF_Font;

namespace ludo {

class FontCache {
 public:
  static constexpr std::size_t kDefaultCapacity = 32;

  // Starts SDL_ttf and checks that both faces open. Null with `error` set otherwise.
  static std::unique_ptr<FontCache> Create(FontFiles files, std::string* error,
                                           std::size_t capacity = kDefaultCapacity);
  ~FontCache();
  FontCache(const FontCache&) = delete;
  FontCache& operator=(const FontCache&) = delete;

  // The face at `pixel_size` (clamped to 1..1000), opened on first use; null if SDL_ttf fails.
  // Valid until the next Get() of a size not yet open.
  TTF_Font* Get(int pixel_size, bool bold);

  std::size_t size() const { return fonts_.size(); }

 private:
  FontCache(FontFiles files, std::size_t capacity) : files_(std::move(files)), capacity_(capacity) {}
  void CloseAll();

  FontFiles files_;
  std::size_t capacity_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

}  // namespace ludo
