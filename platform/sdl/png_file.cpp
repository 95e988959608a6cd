/*
 * Wraps a picture's pixels in a temporary SDL surface and has SDL_image write that out as a PNG.
 */
#include "platform/sdl/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

namespace ludo {

bool SavePng(const RgbaImage& image, const std::string& path, std::string* error) {
  // The surface covers height rows of width * 4 bytes, so a shorter buffer would be read past its
  // end.
  if (image.empty() || image.pixels.size() != image.ByteSize()) {
    if (error != nullptr) *error = "not a complete picture";
    return false;
  }
  // SDL only reads through the pointer; the surface borrows the pixels without copying.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image.pixels.data()),
                                                            image.width, image.height, 32, image.width * 4,
                                                            SDL_PIXELFORMAT_RGBA32);
  if (surface == nullptr) {
    if (error != nullptr) *error = std::string("SDL_CreateRGBSurfaceWithFormatFrom: ") + SDL_GetError();
    return false;
  }
  bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
  if (!saved && error != nullptr) *error = "cannot write " + path + ": " + IMG_GetError();
  // Frees only the surface; the borrowed pixels still belong to `image`.
  SDL_FreeSurface(surface);
  return saved;
}

}  // namespace ludo
