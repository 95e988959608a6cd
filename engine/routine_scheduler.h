// The scheduler that owns every running routine and steps them once a frame.
//
// Runs are stepped in the order they were started. A run started while the scheduler steps is first
// resumed in the next frame (it has already run up to its first wait). Stopping a run that is executing
// right now (it stops itself, or something it calls stops it) takes effect when it next suspends.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/routine.h"

namespace ludo {

// The clocks a scheduler reads: the frame number, game time and real time, in seconds.
struct RoutineTimes {
  std::uint64_t frame = 0;
  double game_time = 0;
  double real_time = 0;
};

struct RoutineWait {
  enum class Kind { kNone, kNextFrame, kGameTime, kRealTime, kPredicate };
  Kind kind = Kind::kNone;
  double until = 0;
  std::function<bool()> predicate;
  std::uint64_t since_frame = 0;
};

class RoutineScheduler;

// One top-level routine and the innermost coroutine that is currently suspended in it.
struct RoutineRun {
  std::uint64_t id = 0;
  const void* host = nullptr;
  std::string name;
  Routine::Handle root;
  std::coroutine_handle<> current;
  RoutineWait wait;
  RoutineScheduler* scheduler = nullptr;
  bool finished = false;
  bool stopped = false;
  bool executing = false;
};

class RoutineScheduler {
 public:
  explicit RoutineScheduler(std::function<RoutineTimes()> now);
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  // Starts `routine` for `host` and runs it up to its first wait. Returns its handle, or a default
  // handle when the routine is empty or already ended inside this call.
  RoutineHandle Start(Routine routine, const void* host, std::string name = {});

  // Stops one run; unknown or ended handles do nothing.
  void Stop(RoutineHandle handle);
  // Stops every run of `host` started under `name`.
  void StopNamed(const void* host, std::string_view name);
  // Stops every run of `host`.
  void StopHost(const void* host);
  void StopAll();

  bool IsRunning(RoutineHandle handle) const;
  std::size_t CountFor(const void* host) const;
  std::size_t size() const { return by_id_.size(); }

  // Resumes every run whose wait is over.
  void Step();

  RoutineTimes Now() const { return now_(); }

 private:
  void Resume(RoutineRun& run);
  void Finish(RoutineRun& run);
  bool Ready(const RoutineRun& run, const RoutineTimes& t) const;
  void Compact();

  std::function<RoutineTimes()> now_;
  std::vector<std::unique_ptr<RoutineRun>> runs_;
  std::unordered_map<std::uint64_t, RoutineRun*> by_id_;
  std::unordered_map<const void*, std::size_t> per_host_;
  std::uint64_t last_id_ = 0;
  int stepping_ = 0;
  bool dirty_ = false;
};

}  // namespace ludo
