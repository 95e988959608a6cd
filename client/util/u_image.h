// uImage: a picture bound to any number of image controls.
//
// Promises: set_sprite(s) stores s and gives it to every present image of imageComps.
// Images are not owned; the picture is shared. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "base/rgba_image.h"

namespace ludo {

class Image;

class uImage {
 public:
  const std::shared_ptr<const RgbaImage>& sprite() const { return m_sprite; }
  void set_sprite(std::shared_ptr<const RgbaImage> s);

  std::vector<Image*> imageComps;  // entries may be null

 private:
  std::shared_ptr<const RgbaImage> m_sprite;
};

}  // namespace ludo
