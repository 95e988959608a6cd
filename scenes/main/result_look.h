// ResultLook: what the result popup adds to the list OnWinner fills. Each row gets the medal of its
// place (gold, silver, bronze, blue); while the popup is up, the seats of the match on this device that
// did not finish (the match ends when all but one have) are listed after them in `rest`, a list of
// its own laid out right below, so every seat at the table shows with its place, and the panel is
// made as tall as the rows it lists (two at the least, four at the most) plus its footer line when one
// is shown. Presentation only:
// nothing is reported and OnWinner's list is left exactly as it fills it.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "client/match/token_color.h"

#include "base/rgba_image.h"
#include "engine/component.h"

namespace ludo {

class GameObject;
class Transform;

class ResultLook : public Copyable<ResultLook> {
 public:
  GameObject* popup = nullptr;
  Transform* list = nullptr;
  GameObject* rowTemplate = nullptr;
  GameObject* rest = nullptr;       // carries a VerticalStack, over the same rectangle as `list`
  Transform* panel = nullptr;       // the popup's panel: as tall as its rows need (two to four)
  // An optional line hung from the panel's bottom edge above the button; while it is shown the panel
  // is that much taller, so the line never lies over the rows or the button.
  Transform* footer = nullptr;
  std::array<std::shared_ptr<const RgbaImage>, 4> badges;  // places 1..4

 protected:
  void Update() override;

 private:
  std::vector<TokenColor> shown_;  // the colours listed in `rest` now
};

}  // namespace ludo
