// The ImageCodec of every platform: stb_image (PNG, JPEG), stb_image_resize, stb_image_write and
// libsodium's Base64.
#pragma once

#include <memory>

#include "platform/image_codec.h"

namespace ludo {

std::unique_ptr<ImageCodec> NewStbImageCodec();

}  // namespace ludo
