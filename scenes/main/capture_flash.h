// CaptureFlash: the burst shown where a token has just been captured, on this device's match and on
// a replayed one alike (it hears Tokens::onCaptured). The child `flash` is moved onto the capture
// square and shows `frames` one after another over `duration` seconds of game time, then hides. A
// second capture during a burst starts the burst again at the new square.
#pragma once

#include <memory>
#include <vector>

#include "base/rgba_image.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class GameObject;
class Image;

class CaptureFlash : public Component {
 public:
  GameObject* flash = nullptr;  // carries an Image; hidden between bursts
  std::vector<std::shared_ptr<const RgbaImage>> frames;
  float duration = 0.45f;

  // Whether a burst is showing now.
  bool playing() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show(std::size_t frame);
  EventToken captured_ = 0;
  float age_ = 0;
};

}  // namespace ludo
