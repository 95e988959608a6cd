/*
 * Both helpers change the parent first and then correct the position; if SetParent refuses, the
 * position is left alone.
 */
#include "client/match/hang.h"

#include "engine/game_object.h"
#include "engine/transform.h"

namespace ludo {

void HangKeepingWorld(Transform& object, Transform* parent) {
  // Read before the change, because afterwards it follows the new parent.
  const Vec3 world = object.position();
  if (!object.gameObject().SetParent(parent ? &parent->gameObject() : nullptr)) return;
  object.SetPosition(world);
}

void HangCentred(Transform& object, Transform* parent) {
  if (!object.gameObject().SetParent(parent ? &parent->gameObject() : nullptr)) return;
  // Depth is kept; only x and y are centred.
  object.localPosition = {0, 0, object.localPosition.z};
}

}  // namespace ludo
