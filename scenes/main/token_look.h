// TokenLook: how big a token's pawn is drawn. A token alone on its square, in its base, or walking is
// drawn at full size; tokens sharing a square (TokenStack spreads them) are drawn smaller together,
// so all of them stay inside the square. Only the pawn (`body`) is scaled: the token's own scale
// stays the highlight's. A walking token's pawn hops, one arc per square.
#pragma once

#include <cstddef>

#include "engine/component.h"

namespace ludo {

class Transform;

class TokenLook : public Copyable<TokenLook> {
 public:
  Transform* body = nullptr;

  // The pawn's scale when `count` tokens share a square.
  static float ScaleFor(std::size_t count);
  static constexpr float kSquareSeconds = 0.2f;  // a walk's time on each square
  static constexpr float kHopHeight = 12;        // canvas units at the top of an arc

 protected:
  void Update() override;

 private:
  float walked_ = 0;  // seconds of the current walk
};

}  // namespace ludo
