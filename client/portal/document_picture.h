// The identity-document picture as it is sent: the picked picture scaled so that neither side
// exceeds kGalleryMaxSide (proportions kept, a smaller picture keeps its size), encoded as PNG,
// then as standard Base64 (RFC 4648 with '+', '/' and '=' padding, no line breaks).
#pragma once

#include <string>

#include "platform/image_codec.h"
#include "base/rgba_image.h"

namespace ludo {

// The Base64 text of `picture`'s PNG. Returns false with `error` set when the picture is empty or
// cannot be encoded; `base64` is then left as it was.
bool EncodeDocumentPicture(ImageCodec& codec, const RgbaImage& picture, std::string* base64, std::string* error);

}  // namespace ludo
