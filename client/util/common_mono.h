// CommonMono: the routine host of the current scene, for routines that have no scene object of
// their own (delayed calls, interpolations, counting animations, requests).
//
// Promises:
//  - instance() returns the current host. When there is none, or its object is switched off,
//    disabled or being destroyed, it first creates a new root object named "CommonMono" in the
//    current scene carrying a new host, and makes that current.
//  - The host is an ordinary object of its scene: a scene change destroys it with every routine
//    running on it, and the next instance() in the new scene creates a fresh one.
//  - Returns null only when no engine runtime exists (nothing can be hosted then).
// Main thread only.
#pragma once

#include "engine/component.h"

namespace ludo {

class CommonMono final : public Component {
 public:
  static CommonMono* instance();

  // Stops the routine `handle` names, wherever it runs, without creating a host; an ended or
  // unknown handle does nothing.
  static void Stop(RoutineHandle handle);

 protected:
  void OnDestroy() override;

 private:
  static CommonMono* _instance;
};

}  // namespace ludo
