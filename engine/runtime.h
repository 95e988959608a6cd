// Runtime: the engine of one process. Owns the scenes, the routine scheduler, the clocks, random
// numbers and input, and runs one frame at a time:
//   input -> services (network events, finished transfers) -> component updates -> routines
//   -> destroys and scene switch -> render.
// Everything happens on the thread that calls Frame(). One runtime exists at a time; it registers
// itself as the current one, which the static helpers (Time, GameObject::Find...) read.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/clock.h"
#include "engine/draw_order.h"
#include "engine/event.h"
#include "engine/frame_time.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/routine_scheduler.h"
#include "engine/scene.h"

namespace ludo {

class Renderer;

class Runtime {
 public:
  // `clock` gives real time and must outlive the runtime.
  explicit Runtime(Clock& clock, std::uint64_t seed = 1);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The current runtime; null when none exists.
  static Runtime* Current();

  SceneManager& scenes() { return scenes_; }
  RoutineScheduler& routines() { return routines_; }
  Random& random() { return random_; }
  Input& input() { return input_; }
  const FrameTime& time() const { return time_; }
  Clock& clock() { return clock_; }

  // Longest frame delta counted as game time (a stalled window does not jump the game ahead).
  void SetMaxDelta(double seconds) { max_delta_ = seconds; }

  // Services polled once a frame after input, before updates: network clients, HTTP transfers.
  EventToken AddService(std::function<void()> poll) { return services_.Add(std::move(poll)); }
  void RemoveService(EventToken token) { services_.Remove(token); }

  // Runs one frame; the frame's delta is the real clock's advance since the last frame.
  void Frame();
  // Draws the current and persistent scenes once, through `renderer`.
  void Render(Renderer& renderer);
  // The renderer Frame() draws through at its end; null draws nothing.
  void SetRenderer(Renderer* renderer) { renderer_ = renderer; }

  // Application notices.
  Event<bool> onApplicationPause;
  Event<> onApplicationQuit;
  void Quit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

  // Objects marked for destruction are freed here (also run by Frame()). Refused (logged) from inside
  // a walk over the tree or a destroy callback.
  void FlushDestroys();

  // The draw-order walk's lists, reused from frame to frame.
  DrawOrderScratch& draw_order_scratch() { return draw_order_scratch_; }

 private:
  friend class GameObject;
  void UpdateList(const ObjectList& list);
  void UpdateTree(GameObject& object);
  void QueueDestroy(GameObject* object);
  void QueueDestroy(Component* component);

  Clock& clock_;
  double start_real_;
  double last_real_;
  double max_delta_ = 0.25;
  FrameTime time_;
  Random random_;
  Input input_;
  RoutineScheduler routines_;
  SceneManager scenes_;
  Event<> services_;
  Renderer* renderer_ = nullptr;
  DrawOrderScratch draw_order_scratch_;
  std::vector<GameObject*> destroy_queue_;
  std::vector<Component*> component_destroy_queue_;
  std::vector<GameObject*> flushing_objects_;      // the batches being destroyed
  std::vector<Component*> flushing_components_;
  bool quit_ = false;
  bool flushing_ = false;
  Runtime* previous_;
};

}  // namespace ludo
