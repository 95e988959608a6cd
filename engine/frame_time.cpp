/*
 * Each getter reads the current runtime's frame time, or a constant of zeros without a runtime;
 * game times are narrowed to float, while real time stays double.
 */
#include "engine/frame_time.h"

#include "engine/runtime.h"

namespace ludo {
namespace {
const FrameTime& Now() {
  static const FrameTime kNone;
  Runtime* runtime = Runtime::Current();
  return runtime ? runtime->time() : kNone;
}
}  // namespace

float Time::deltaTime() { return static_cast<float>(Now().delta); }
float Time::time() { return static_cast<float>(Now().game_time); }
float Time::timeSinceLevelLoad() { return static_cast<float>(Now().since_scene_load); }
double Time::realtimeSinceStartup() { return Now().real_time; }
std::uint64_t Time::frameCount() { return Now().frame; }

}  // namespace ludo
