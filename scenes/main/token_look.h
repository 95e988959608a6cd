// TokenLook: how big a token's pawn is drawn. A token alone on its square, in its base, or walking is
// drawn at full size; tokens sharing a square (TokenStack spreads them) are drawn smaller together,
// so all of them stay inside the square. Only the pawn (`body`) is scaled: the token's own scale
// stays the highlight's.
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

 protected:
  void Update() override;
};

}  // namespace ludo
