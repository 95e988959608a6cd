// Re-parenting helpers for board pieces: the engine keeps an object's local layout when it changes
// parent; tokens need either their world position kept or to sit centred on the new parent.
#pragma once

namespace ludo {

class Transform;

// Moves `object` under `parent` as its last child; its world position stays where it was.
void HangKeepingWorld(Transform& object, Transform* parent);
// Moves `object` under `parent` as its last child, centred on the parent.
void HangCentred(Transform& object, Transform* parent);

}  // namespace ludo
