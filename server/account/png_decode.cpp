// The full decode of an uploaded picture, on stb_image (PNG only). Compiled with STB_IMAGE_STATIC so
// that its functions stay private to this file and never meet another copy in the same program.
#include "server/account/png_decode.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#include <stb_image.h>

namespace ludo::account {

bool DecodesToPicture(const unsigned char* png, std::size_t size, std::uint32_t width, std::uint32_t height) {
  if (size > 0x7fffffff) return false;
  int w = 0, h = 0, channels = 0;
  stbi_uc* pixels = stbi_load_from_memory(png, static_cast<int>(size), &w, &h, &channels, 4);
  if (!pixels) return false;
  stbi_image_free(pixels);
  return w > 0 && h > 0 && static_cast<std::uint32_t>(w) == width && static_cast<std::uint32_t>(h) == height;
}

}  // namespace ludo::account
