// SavePng: writes a picture to a PNG file (SDL_image), for screenshots.
#pragma once

#include <string>

#include "base/rgba_image.h"

namespace ludo {

// Writes `image` (RGBA, alpha kept) to `path`, replacing any file there. Returns false with `error`
// set (when given) for an empty or inconsistent picture or a file that cannot be written.
bool SavePng(const RgbaImage& image, const std::string& path, std::string* error);

}  // namespace ludo
