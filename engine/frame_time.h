// Time as the game sees it during a frame: read through Time:: from anywhere on the main thread.
#pragma once

#include <cstdint>

namespace ludo {

struct FrameTime {
  double delta = 0;              // game seconds of this frame
  double game_time = 0;          // game seconds since the runtime started
  double since_scene_load = 0;   // game seconds since the current scene was loaded
  double real_time = 0;          // the real-time clock, seconds since the runtime started
  std::uint64_t frame = 0;       // frames run so far
};

// Static access to the current runtime's time; all zero when no runtime exists.
struct Time {
  static float deltaTime();
  static float time();
  static float timeSinceLevelLoad();
  static double realtimeSinceStartup();
  static std::uint64_t frameCount();
};

}  // namespace ludo
