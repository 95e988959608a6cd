// Waypoint: the marker on every board square that lies on some seat's path.
//
// Two tokens stand on the same square exactly when the `place` numbers of their squares are equal;
// a square of the shared track carries the same `place` on every seat's path, and no square carries
// -1 (the number of a token in its base). A token standing on a safe square cannot be captured.
// The online board derives its squares from this class without adding anything.
#pragma once

#include "engine/component.h"

namespace ludo {

class Waypoint : public Component {
 public:
  bool isSafe = false;
  int place = 0;
};

}  // namespace ludo
