/*
 * Sizes a token's pawn by how many resting tokens share its square and makes it hop while the
 * token walks. Update recounts the parent's children on each call, so nothing has to report that a
 * neighbour came or left.
 */
#include "scenes/main/token_look.h"

#include "client/match/token_stack.h"
#include "client/match/tokens.h"
#include "engine/frame_time.h"
#include "engine/game_object.h"

#include <cmath>
#include <numbers>

namespace ludo {

float TokenLook::ScaleFor(std::size_t count) {
  if (count <= 1) return 1;
  if (count == 2) return 0.72f;
  return 0.6f;
}

void TokenLook::Update() {
  if (body == nullptr) return;
  std::size_t sharing = 1;
  const Tokens* self = gameObject().GetComponent<Tokens>();
  Transform* square = transform().parent();
  if (self && !self->moving && square && square->gameObject().GetComponent<TokenStack>()) {
    // This token is among the children and gets counted below, so the count restarts at 0.
    sharing = 0;
    for (const auto& child : square->gameObject().children()) {
      const Tokens* token = child->activeSelf() ? child->GetComponent<Tokens>() : nullptr;
      if (token && !token->moving) ++sharing;
    }
  }
  const float scale = ScaleFor(sharing);
  body->localScale = {scale, scale, 1};
  // A walk hops: one arc per square, a square every kSquareSeconds.
  if (self && self->moving) {
    walked_ += Time::deltaTime();
    // The absolute value turns each half sine into a hop: walked_ 0.1 gives an offset of -12,
    // walked_ 0.2 gives 0 again.
    const float arc = std::abs(std::sin(std::numbers::pi_v<float> * walked_ / kSquareSeconds));
    body->localPosition.y = -kHopHeight * arc;
  } else {
    walked_ = 0;
    body->localPosition.y = 0;
  }
}

}  // namespace ludo
