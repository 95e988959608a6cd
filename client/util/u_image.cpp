/*
 * Stores the picture, then shares it with each non-null image; images listed later wait for the
 * next call.
 */
#include "client/util/u_image.h"

#include <utility>

#include "engine/ui/image.h"

namespace ludo {

void uImage::set_sprite(std::shared_ptr<const RgbaImage> s) {
  m_sprite = std::move(s);
  for (Image* image : imageComps) {
    if (image != nullptr) image->sprite = m_sprite;
  }
}

}  // namespace ludo
