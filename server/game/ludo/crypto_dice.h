// The server's dice: uniform draws from the operating system's cryptographic generator (libsodium),
// so no player can predict or steer a throw from the ones seen before.
#pragma once

#include "rules/dice.h"

namespace ludo::online {

class CryptoDice final : public rules::Dice {
 public:
  // Requires libsodium to be initialised (sodium_init), as the extension does at start.
  int Draw(int min, int maxExclusive) override;
};

}  // namespace ludo::online
