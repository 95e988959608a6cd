/*
 * Shifts libsodium's unbiased draw below the span by `min`: Draw(1, 7) yields 1 to 6.
 */
#include "server/game/ludo/crypto_dice.h"

#include <sodium.h>

namespace ludo::online {

int CryptoDice::Draw(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  auto span = static_cast<std::uint32_t>(maxExclusive - min);
  return min + static_cast<int>(randombytes_uniform(span));
}

}  // namespace ludo::online
