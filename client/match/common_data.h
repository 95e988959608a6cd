// CommonData: the colour table, from a TokenColor to its picture and to the colour index of the game
// server's payloads, and back. The table last activated registers itself in `instance`.
#pragma once

#include <memory>
#include <vector>

#include "client/match/token_color_picker.h"
#include "engine/component.h"

namespace ludo {

class CommonData : public Component {
 public:
  static CommonData* instance;
  std::vector<TokenColorPicker> tokenColorData;

  // The picture of the first row of `color`; none when no row has it.
  std::shared_ptr<const RgbaImage> tokenColor(TokenColor color) const;
  // The index of the first row of `color`; -1 when no row has it.
  int getColorIndex(TokenColor color) const;
  // The colour of the first row with `colorIndex`; RED when no row has it.
  TokenColor getColor(int colorIndex) const;

  // The app's table: every colour with its index equal to its TokenColor number and a round swatch
  // of the seat colour as its picture.
  static std::vector<TokenColorPicker> DefaultTable();

 protected:
  void OnEnable() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};

}  // namespace ludo
