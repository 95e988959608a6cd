/*
 * An object already destroyed gets a fresh false flag and no new component; otherwise callers
 * share the flag of one watch.
 */
#include "client/util/object_watch.h"

#include "engine/game_object.h"

namespace ludo {

std::shared_ptr<const bool> ObjectWatch::Watch(GameObject& object) {
  if (object.destroyed()) return std::make_shared<const bool>(false);
  auto* watch = object.GetComponent<ObjectWatch>();
  if (watch == nullptr) watch = object.AddComponent<ObjectWatch>();
  return watch->alive_;
}

}  // namespace ludo
