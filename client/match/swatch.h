// Small pictures drawn by code: a filled circle of one colour on a clear background.
#pragma once

#include <memory>

#include "engine/math.h"
#include "base/rgba_image.h"

namespace ludo {

std::shared_ptr<const RgbaImage> MakeCircleSwatch(int size, Color color);

}  // namespace ludo
