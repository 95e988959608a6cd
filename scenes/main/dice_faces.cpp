/*
 * Produces the dice pictures, keeping the plain faces in a cache by size while the idle and
 * tumbling ones are requested from the art code on every call.
 */
#include "scenes/main/dice_faces.h"

#include <map>

#include "art/dice_art.h"
#include "scenes/common/art_paint.h"

namespace ludo {
namespace {
int SizeOr(int size) { return size > 0 ? size : ArtPixels(kDiceUnits); }
}  // namespace

std::vector<DiceSprite> MakeDiceFaces(int size) {
  // Drawn once per size and shared, so every table (and the seats' tumbling) holds the same pictures.
  static std::map<int, std::vector<DiceSprite>> drawn;
  // Keyed by the resolved size, so 0 and the display's own size share one entry.
  std::vector<DiceSprite>& faces = drawn[SizeOr(size)];
  if (faces.empty()) {
    for (int value = 1; value <= 6; ++value) faces.push_back({value, art::DiceFace(SizeOr(size), value)});
  }
  return faces;
}

std::shared_ptr<const RgbaImage> MakeDefaultDiceFace(int size) { return art::IdleDice(SizeOr(size)); }

std::vector<std::vector<std::shared_ptr<const RgbaImage>>> MakeTumbleFrames(int frames, int size) {
  std::vector<std::vector<std::shared_ptr<const RgbaImage>>> all(6);
  for (int value = 1; value <= 6; ++value) {
    for (int k = 0; k < frames; ++k) {
      // Dividing by frames + 1 leaves out both 0 and 90 degrees: two frames turn by 30 and 60.
      const float degrees = 90.0f * static_cast<float>(k + 1) / static_cast<float>(frames + 1);
      all[static_cast<std::size_t>(value - 1)].push_back(art::TumblingFace(SizeOr(size), value, degrees));
    }
  }
  return all;
}

}  // namespace ludo
