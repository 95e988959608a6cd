#include "client/portal/document_picture.h"

#include <cstdint>
#include <vector>

#include "platform/gallery_picker.h"

namespace ludo {

bool EncodeDocumentPicture(ImageCodec& codec, const RgbaImage& picture, std::string* base64, std::string* error) {
  if (picture.empty() || picture.pixels.size() != picture.ByteSize()) {
    if (error) *error = "the picture is empty or inconsistent";
    return false;
  }
  // The platform's picker already scales; a picture from elsewhere is brought to the same bound.
  RgbaImage fitted = codec.ScaleToFit(picture, kGalleryMaxSide);
  std::vector<std::uint8_t> png;
  if (!codec.EncodePng(fitted, &png, error)) return false;
  *base64 = codec.Base64Encode(png);
  return true;
}

}  // namespace ludo
