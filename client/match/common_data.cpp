/*
 * Searches the colour table row by row in either direction, the first match winning, and builds
 * the default table.
 */
#include "client/match/common_data.h"

#include "client/match/seat_colors.h"
#include "client/match/swatch.h"

namespace ludo {

CommonData* CommonData::instance = nullptr;

std::shared_ptr<const RgbaImage> CommonData::tokenColor(TokenColor color) const {
  for (const TokenColorPicker& row : tokenColorData) {
    if (row.color_ == color) return row.colorImage;
  }
  return nullptr;
}

int CommonData::getColorIndex(TokenColor color) const {
  for (const TokenColorPicker& row : tokenColorData) {
    if (row.color_ == color) return row.colorIndex;
  }
  return -1;
}

// A RED result may also mean an unknown index, so it does not prove that a row matched.
TokenColor CommonData::getColor(int colorIndex) const {
  for (const TokenColorPicker& row : tokenColorData) {
    if (row.colorIndex == colorIndex) return row.color_;
  }
  return TokenColor::RED;
}

std::vector<TokenColorPicker> CommonData::DefaultTable() {
  std::vector<TokenColorPicker> rows;
  for (TokenColor color : {TokenColor::RED, TokenColor::BLUE, TokenColor::GREEN, TokenColor::YELLOW}) {
    // Using the enum's number as the index makes getColorIndex and getColor exact inverses on this
    // table, whatever the row order.
    rows.push_back({color, MakeCircleSwatch(48, SeatColor(color)), static_cast<int>(color)});
  }
  return rows;
}

}  // namespace ludo
