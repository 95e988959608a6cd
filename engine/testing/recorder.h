// A component for lifecycle tests: it appends "<label>.<callback>" to a shared log for every callback
// it receives, then runs the action set for that callback, if any (to change the tree from inside a
// callback, as game code does).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"

namespace ludo::testing {

class Recorder : public Copyable<Recorder> {
 public:
  enum Hook { kAwake, kOnEnable, kStart, kUpdate, kOnDisable, kOnDestroy, kHookCount };
  using Log = std::vector<std::string>;

  // `label` names the entries; empty means the object's name.
  explicit Recorder(Log& log, std::string label = {}) : log_(&log), label_(std::move(label)) {}

  // Runs `action` each time `hook` is called, after the entry is logged.
  Recorder& On(Hook hook, std::function<void()> action) {
    actions_[hook] = std::move(action);
    return *this;
  }

 protected:
  void Awake() override { Record(kAwake, "Awake"); }
  void OnEnable() override { Record(kOnEnable, "OnEnable"); }
  void Start() override { Record(kStart, "Start"); }
  void Update() override { Record(kUpdate, "Update"); }
  void OnDisable() override { Record(kOnDisable, "OnDisable"); }
  void OnDestroy() override { Record(kOnDestroy, "OnDestroy"); }

 private:
  void Record(Hook hook, const char* what) {
    log_->push_back((label_.empty() ? gameObject().name() : label_) + "." + what);
    if (actions_[hook]) actions_[hook]();
  }

  Log* log_;
  std::string label_;
  std::array<std::function<void()>, kHookCount> actions_;
};

}  // namespace ludo::testing
