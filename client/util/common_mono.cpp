/*
 * Hands out one routine host on demand: instance() reuses the cached component while it is active
 * and enabled and otherwise makes a new one.
 */
#include "client/util/common_mono.h"

#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

CommonMono* CommonMono::_instance = nullptr;

CommonMono* CommonMono::instance() {
  if (_instance != nullptr && _instance->isActiveAndEnabled()) return _instance;
  if (Runtime::Current() == nullptr) return nullptr;
  GameObject* host = GameObject::Create("CommonMono");
  if (host == nullptr) return nullptr;
  _instance = host->AddComponent<CommonMono>();
  return _instance;
}

void CommonMono::Stop(RoutineHandle handle) {
  if (auto* runtime = Runtime::Current()) runtime->routines().Stop(handle);
}

void CommonMono::OnDestroy() {
  // A replaced host can be destroyed after its successor became current, so it must not clear the
  // successor's pointer.
  if (_instance == this) _instance = nullptr;
}

}  // namespace ludo
