// ObjectWatch: lets a routine that writes to another object notice that the object is gone.
//
// Watch(object) returns a flag that stays true while `object` lives and turns false once the
// object (or the watch itself) is destroyed, even when the object's memory is freed later. One
// small, non-copyable watch component is attached per object and shared by every caller.
// Main thread only.
#pragma once

#include <memory>

#include "engine/component.h"

namespace ludo {

class GameObject;

class ObjectWatch final : public Component {
 public:
  ObjectWatch() : alive_(std::make_shared<bool>(true)) {}
  ~ObjectWatch() override { *alive_ = false; }

  // The liveness flag of `object`, attaching a watch when it has none.
  static std::shared_ptr<const bool> Watch(GameObject& object);

 protected:
  void OnDestroy() override { *alive_ = false; }

 private:
  std::shared_ptr<bool> alive_;
};

}  // namespace ludo
