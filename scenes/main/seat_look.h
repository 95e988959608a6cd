// SeatLook: the motion of a seat panel, on top of what its PlayerProfile shows. While the seat's turn
// ring is up it shows the ring's track and a glow pulsing behind the avatar; while the dice rolls
// (its face changing every frame for the first half second) it draws the face tumbling, turned a
// little further each frame and bouncing, instead of flat. Presentation only: it reads the panel's
// state and never changes the roll, the turn or the dice's button.
#pragma once

#include <memory>
#include <vector>

#include "base/rgba_image.h"
#include "engine/component.h"

namespace ludo {

class GameObject;
class Image;
class PlayerProfile;

class SeatLook : public Copyable<SeatLook> {
 public:
  PlayerProfile* profile = nullptr;
  GameObject* ringTrack = nullptr;   // the full dim ring behind the turn ring
  GameObject* pulse = nullptr;       // the glow behind the avatar
  Image* tumble = nullptr;           // drawn over the dice while it tumbles
  // [value - 1][frame]: the face of each value turned by growing angles.
  std::vector<std::vector<std::shared_ptr<const RgbaImage>>> tumbleFrames;
  std::vector<std::shared_ptr<const RgbaImage>> faces;  // the flat faces 1..6, to know which is shown

 protected:
  void Update() override;

 private:
  float spin_ = 0;       // seconds the current roll has tumbled
  bool was_rolling_ = false;
};

}  // namespace ludo
