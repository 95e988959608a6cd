/*
 * Converts between compressed picture bytes, RGBA pixels at four bytes each, and Base64 text. The
 * stb libraries do the picture work and libsodium the text work, and the codec keeps no state
 * between calls. The methods that return false leave their output empty. Codecs are made by the
 * factory at the end, which initialises libsodium first.
 */
#include "platform/stb/stb_image_codec.h"

#include <sodium.h>
#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace ludo {
namespace {

void SetError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

// Write callback for stb_image_write: `context` is the output vector, and each piece is appended,
// so the PNG may arrive in several calls.
void AppendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<std::uint8_t>*>(context);
  auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Keeps stb from reading past a short buffer: a 2x2 image needs 16 bytes, so one that holds 3 is
// rejected.
bool Consistent(const RgbaImage& image) {
  return !image.empty() && image.pixels.size() == image.ByteSize();
}

class StbImageCodec : public ImageCodec {
 public:
  bool Decode(std::span<const std::uint8_t> bytes, RgbaImage* out, std::string* error) override {
    *out = RgbaImage{};
    // stb takes the length as an int, so the size is checked before the cast below.
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT_MAX)) {
      SetError(error, bytes.empty() ? "no picture bytes" : "picture too large");
      return false;
    }
    int width = 0, height = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count.
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width,
                                            &height, &channels, 4);
    if (!pixels) {
      SetError(error, std::string("not a PNG or JPEG picture: ") + stbi_failure_reason());
      return false;
    }
    out->width = width;
    out->height = height;
    out->pixels.assign(pixels, pixels + out->ByteSize());
    stbi_image_free(pixels);
    return true;
  }

  RgbaImage ScaleToFit(const RgbaImage& image, int longest_side) override {
    // An unusable image or a limit of 0 or less returns the input unchanged, as does a picture
    // that already fits. Pictures are not enlarged.
    if (!Consistent(image) || longest_side <= 0) return image;
    int longer = std::max(image.width, image.height);
    if (longer <= longest_side) return image;
    double scale = double(longest_side) / longer;
    RgbaImage out;
    // One factor serves both sides: 4000x3000 fitted to 512 gives 0.128, so 512x384. For 2000x1
    // the height would round from 0.256 to 0, so each side is kept at 1 or more.
    out.width = std::max(1, static_cast<int>(std::lround(image.width * scale)));
    out.height = std::max(1, static_cast<int>(std::lround(image.height * scale)));
    out.pixels.resize(out.ByteSize());
    // Strides of 0 mean tightly packed rows; 4 is the channel count and 3 the index of alpha. The
    // sRGB variant blends colours in linear light.
    int ok = stbir_resize_uint8_srgb(image.pixels.data(), image.width, image.height, 0,
                                     out.pixels.data(), out.width, out.height, 0, 4, 3, 0);
    return ok ? out : RgbaImage{};
  }

  bool EncodePng(const RgbaImage& image, std::vector<std::uint8_t>* out,
                 std::string* error) override {
    out->clear();
    if (!Consistent(image)) {
      SetError(error, "no picture to encode");
      return false;
    }
    if (!stbi_write_png_to_func(&AppendBytes, out, image.width, image.height, 4,
                                image.pixels.data(), image.width * 4)) {
      // Drops whatever the callback had already appended.
      out->clear();
      SetError(error, "PNG encoding failed");
      return false;
    }
    return true;
  }

  std::string Base64Encode(std::span<const std::uint8_t> bytes) override {
    constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;
    // The length from libsodium includes the terminating zero: one input byte reserves 5
    // characters, of which 4 are text.
    std::string text(sodium_base64_ENCODED_LEN(bytes.size(), kVariant), '\0');
    sodium_bin2base64(text.data(), text.size(), bytes.data(), bytes.size(), kVariant);
    text.resize(std::strlen(text.c_str()));  // drop the terminating zero
    return text;
  }

  bool Base64Decode(std::string_view text, std::vector<std::uint8_t>* out) override {
    // Three bytes per four characters, plus 3 for an incomplete group. "/w==" gets 6 bytes, and
    // the resize below keeps the one decoded.
    out->assign(text.size() / 4 * 3 + 3, 0);
    size_t length = 0;
    const char* end = nullptr;
    // Because `end` is passed, libsodium reports where it stopped instead of failing on leftover
    // characters. The null argument means no characters are skipped, so line breaks are refused
    // too.
    int rc = sodium_base642bin(out->data(), out->size(), text.data(), text.size(), nullptr, &length,
                               &end, sodium_base64_VARIANT_ORIGINAL);
    // The whole text must be consumed: trailing garbage is not Base64.
    if (rc != 0 || end != text.data() + text.size()) {
      out->clear();
      return false;
    }
    out->resize(length);
    return true;
  }
};

}  // namespace

// Returns null when libsodium cannot start. sodium_init gives 1 when it has already run, so only a
// negative result is a failure.
std::unique_ptr<ImageCodec> NewStbImageCodec() {
  // sodium_init is idempotent and thread-safe; the Base64 helpers need no more than that.
  if (sodium_init() < 0) return nullptr;
  return std::make_unique<StbImageCodec>();
}

}  // namespace ludo
