/*
 * Drives a component's callbacks from a few flags. SetEnabled goes through Activate and
 * Deactivate, which run Awake, OnEnable and OnDisable as the live flag changes, and RunUpdate puts
 * Start ahead of the first Update. The routine methods pass through to the current runtime and do
 * nothing, or refuse, when there is none.
 */
#include "engine/component.h"

#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/runtime.h"

namespace ludo {

GameObject* CloneMap::Map(const GameObject* object) const {
  auto it = objects_.find(object);
  return it == objects_.end() ? const_cast<GameObject*>(object) : it->second;
}

Component::~Component() {
  if (auto* runtime = Runtime::Current()) runtime->routines().StopHost(this);
}

Transform& Component::transform() const { return owner_->transform(); }

bool Component::isActiveAndEnabled() const {
  return owner_ && enabled_ && !destroyed_ && owner_->activeInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (enabled) {
    Activate();
  } else {
    Deactivate();
  }
}

void Component::Activate() {
  if (live_ || !isActiveAndEnabled()) return;
  if (!awake_) {
    awake_ = true;
    Awake();
    if (!isActiveAndEnabled()) return;  // Awake may switch its own object off
  }
  // Set before the callback, so an OnEnable that disables its own component finds it live and gets
  // the matching OnDisable.
  live_ = true;
  OnEnable();
}

void Component::Deactivate() {
  if (!live_) return;
  // Cleared first, so a nested Deactivate from OnDisable returns at once.
  live_ = false;
  StopAllRoutines();
  OnDisable();
}

void Component::RunUpdate() {
  if (!live_) return;
  if (!started_) {
    // Marked before the call so that Start cannot run twice. Start may also disable the component,
    // and then this frame's Update is skipped.
    started_ = true;
    Start();
    if (!live_) return;
  }
  Update();
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
  auto* runtime = Runtime::Current();
  if (!runtime || !isActiveAndEnabled()) {
    Debug::LogWarning("routine '" + name + "' refused: its host " +
                      (owner_ ? owner_->Path() : std::string("(detached)")) + " is not active");
    return {};
  }
  return runtime->routines().Start(std::move(routine), this, std::move(name));
}

void Component::StopRoutine(RoutineHandle handle) {
  if (auto* runtime = Runtime::Current()) runtime->routines().Stop(handle);
}

void Component::StopRoutine(std::string_view name) {
  if (auto* runtime = Runtime::Current()) runtime->routines().StopNamed(this, name);
}

void Component::StopAllRoutines() {
  if (auto* runtime = Runtime::Current()) runtime->routines().StopHost(this);
}

bool Component::IsRunning(RoutineHandle handle) const {
  auto* runtime = Runtime::Current();
  return runtime && runtime->routines().IsRunning(handle);
}

}  // namespace ludo
