/*
 * Each Update gathers the square's active tokens that are not moving and rewrites their local x
 * and y from the offsets for that count, scaled by the square's size. Nothing is kept between
 * updates, so an arrival or departure respaces the others at the next one.
 */
#include "client/match/token_stack.h"

#include <cmath>
#include <numbers>

#include "client/match/tokens.h"
#include "engine/game_object.h"

namespace ludo {

std::vector<Vec2> TokenStack::Offsets(std::size_t count) {
  constexpr float kSpread = 0.22f;
  switch (count) {
    case 0: return {};
    case 1: return {{0, 0}};
    case 2: return {{-kSpread, 0}, {kSpread, 0}};
    case 3: return {{0, -kSpread}, {-kSpread, kSpread}, {kSpread, kSpread}};
    default: break;
  }
  std::vector<Vec2> ring;
  for (std::size_t i = 0; i < count; ++i) {
    // Equal steps starting at -135 degrees: four tokens land at -135, -45, 45 and 135 degrees,
    // each 0.264 of a side from the centre.
    float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(count) -
                  std::numbers::pi_v<float> * 3 / 4;
    ring.push_back({kSpread * 1.2f * std::cos(angle), kSpread * 1.2f * std::sin(angle)});
  }
  return ring;
}

void TokenStack::Update() {
  std::vector<GameObject*> tokens;
  for (const auto& child : gameObject().children()) {
    // A token being walked (or walked back) is the walk's to place, not the square's.
    const Tokens* token = child->activeSelf() ? child->GetComponent<Tokens>() : nullptr;
    if (token && !token->moving) tokens.push_back(child.get());
  }
  const std::vector<Vec2> offsets = Offsets(tokens.size());
  const Vec2 side = transform().LocalSize();
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    Vec3& at = tokens[i]->transform().localPosition;
    at = {offsets[i].x * side.x, offsets[i].y * side.y, at.z};
  }
}

}  // namespace ludo
