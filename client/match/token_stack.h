// TokenStack: keeps every token standing on a board square in sight. Tokens hang centred under the
// square they stand on; when several share it, they are spread around its centre (two side by side,
// three in a triangle, four and more in a ring), so each can be seen and clicked. A token that leaves
// lets the others close up. Only the tokens' offsets change; their scale stays theirs (highlights).
// A token that is walking or being walked back (Tokens::moving) is never touched nor counted.
#pragma once

#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace ludo {

class TokenStack : public Copyable<TokenStack> {
 public:
  // The offsets, as fractions of the square's side, of `count` tokens sharing a square.
  static std::vector<Vec2> Offsets(std::size_t count);

 protected:
  void Update() override;
};

}  // namespace ludo
