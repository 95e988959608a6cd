/*
 * Coroutines are driven by hand here: Start takes over a root frame and resumes it to its first
 * wait, Step later resumes the runs that Ready lets through, and a run that ends or is stopped
 * goes to Finish. runs_ owns the runs, while by_id_ and per_host_ index those still live. Finish
 * empties a run's root at once, but the entry stays in runs_ until Compact, so loops over runs_
 * must skip entries without a root.
 */
#include "engine/routine_scheduler.h"

#include <algorithm>

namespace ludo {
namespace {
// Game time is a sum of frame deltas; a wait of exactly n frames must not need an extra frame because
// of rounding.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

RoutineScheduler::RoutineScheduler(std::function<RoutineTimes()> now) : now_(std::move(now)) {}

RoutineScheduler::~RoutineScheduler() {
  for (auto& run : runs_) {
    if (run->root) run->root.destroy();
  }
}

RoutineHandle RoutineScheduler::Start(Routine routine, const void* host, std::string name) {
  if (!routine.valid()) return {};
  auto run = std::make_unique<RoutineRun>();
  run->id = ++last_id_;
  run->host = host;
  run->name = std::move(name);
  run->root = routine.Release();
  run->root.promise().run = run.get();
  run->current = run->root;
  run->scheduler = this;
  RoutineRun& ref = *run;
  runs_.push_back(std::move(run));
  by_id_[ref.id] = &ref;
  ++per_host_[host];
  // The id is copied because Resume may finish the run and Compact may then free it, leaving ref
  // dangling.
  const std::uint64_t id = ref.id;
  Resume(ref);
  return by_id_.count(id) ? RoutineHandle{id} : RoutineHandle{};
}

void RoutineScheduler::Resume(RoutineRun& run) {
  run.executing = true;
  run.wait = {};
  run.current.resume();
  run.executing = false;
  // A stop made during the resume has just set its flag; the frame is suspended again here, so it
  // can be destroyed.
  if (run.finished || run.stopped) Finish(run);
}

void RoutineScheduler::Finish(RoutineRun& run) {
  if (!run.root) return;
  // Destroying the root frame destroys the sub-routines it owns.
  auto root = std::exchange(run.root, {});
  // Both indexes are updated before the frame goes, so a destructor in it that calls back here
  // sees the run as ended and its handle does nothing.
  by_id_.erase(run.id);
  if (auto it = per_host_.find(run.host); it != per_host_.end() && --it->second == 0) per_host_.erase(it);
  root.destroy();
  dirty_ = true;
  if (stepping_ == 0) Compact();
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  auto it = by_id_.find(handle.id);
  if (it == by_id_.end()) return;
  RoutineRun& run = *it->second;
  run.stopped = true;
  if (!run.executing) Finish(run);
}

void RoutineScheduler::StopNamed(const void* host, std::string_view name) {
  if (!per_host_.count(host)) return;
  // Handles are collected first because Stop can erase from runs_; one whose run ended meanwhile
  // is ignored.
  std::vector<RoutineHandle> matches;
  for (auto& run : runs_) {
    if (run->root && run->host == host && run->name == name) matches.push_back({run->id});
  }
  for (auto handle : matches) Stop(handle);
}

void RoutineScheduler::StopHost(const void* host) {
  if (!per_host_.count(host)) return;
  std::vector<RoutineHandle> matches;
  for (auto& run : runs_) {
    if (run->root && run->host == host) matches.push_back({run->id});
  }
  for (auto handle : matches) Stop(handle);
}

void RoutineScheduler::StopAll() {
  std::vector<RoutineHandle> all;
  for (auto& run : runs_) {
    if (run->root) all.push_back({run->id});
  }
  for (auto handle : all) Stop(handle);
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const { return by_id_.count(handle.id) != 0; }

std::size_t RoutineScheduler::CountFor(const void* host) const {
  auto it = per_host_.find(host);
  return it == per_host_.end() ? 0 : it->second;
}

bool RoutineScheduler::Ready(const RoutineRun& run, const RoutineTimes& t) const {
  if (run.executing || run.stopped || !run.root) return false;
  // A wait with since_frame 7 is first checked in frame 8, even when its time is already past.
  if (t.frame <= run.wait.since_frame) return false;
  switch (run.wait.kind) {
    case RoutineWait::Kind::kNone:
    case RoutineWait::Kind::kNextFrame: return true;
    case RoutineWait::Kind::kGameTime: return t.game_time + kTimeEpsilon >= run.wait.until;
    case RoutineWait::Kind::kRealTime: return t.real_time + kTimeEpsilon >= run.wait.until;
    case RoutineWait::Kind::kPredicate: return !run.wait.predicate || run.wait.predicate();
  }
  return false;
}

void RoutineScheduler::Step() {
  ++stepping_;
  const RoutineTimes t = now_();
  // Index loop: runs started while stepping are appended and wait for the next frame.
  const std::size_t count = runs_.size();
  for (std::size_t i = 0; i < count && i < runs_.size(); ++i) {
    RoutineRun& run = *runs_[i];
    if (Ready(run, t)) Resume(run);
  }
  // Ended entries are erased once the outermost Step is done, since erasing earlier would shift
  // the indexes its loop uses.
  if (--stepping_ == 0 && dirty_) Compact();
}

void RoutineScheduler::Compact() {
  std::erase_if(runs_, [](const std::unique_ptr<RoutineRun>& run) { return !run->root; });
  dirty_ = false;
}

}  // namespace ludo
