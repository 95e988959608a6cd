#include "client/online/running_table.h"

#include <chrono>

#include "engine/debug.h"
#include "platform/app_info.h"
#include "platform/services.h"

namespace ludo {
namespace {

constexpr std::int64_t kRefreshSeconds = 2;

std::optional<online::TableSession>& Current() {
  static std::optional<online::TableSession> session;
  return session;
}

// "" without an app service: the table is then kept in memory only.
std::string Folder() {
  const AppInfo* app = Services::Get().app;
  return app ? app->DataFolder() : std::string();
}

}  // namespace

const RunningTable::Session& RunningTable::current() { return Current(); }

std::function<std::int64_t()>& RunningTable::WallClock() {
  static std::function<std::int64_t()> clock = [] {
    return static_cast<std::int64_t>(
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count());
  };
  return clock;
}

void RunningTable::Prepare(online::TableSession session) {
  End();
  Current() = std::move(session);
}

void RunningTable::Dealt(const std::string& room) {
  if (Current()) Current()->room = room;
}

void RunningTable::Started(const std::string& commit) {
  if (!Current()) return;
  running_ = true;
  Current()->commit = commit;
  Current()->startedAt = Current()->aliveAt = WallClock()();
  Save();
}

void RunningTable::Alive() {
  if (!Current() || !running_) return;
  const std::int64_t now = WallClock()();
  if (now - Current()->aliveAt < kRefreshSeconds) return;
  Current()->aliveAt = now;
  Save();
}

void RunningTable::End() {
  Current().reset();
  running_ = false;
  const std::string folder = Folder();
  if (!folder.empty()) online::RemoveTableSession(folder);
}

bool RunningTable::Restore(const std::string& member, double graceSeconds) {
  const std::string folder = Folder();
  if (folder.empty()) return false;
  std::string problem;
  std::optional<online::TableSession> saved = online::LoadTableSession(folder, &problem);
  if (!saved) return false;
  const std::int64_t age = WallClock()() - saved->aliveAt;
  if (saved->member != member || age < 0 || static_cast<double>(age) >= graceSeconds) {
    Debug::Log("a saved table of " + saved->member + " is not taken up (" + std::to_string(age) + " s old)");
    online::RemoveTableSession(folder);
    return false;
  }
  Current() = std::move(saved);
  running_ = true;
  return true;
}

void RunningTable::Save() {
  const std::string folder = Folder();
  if (folder.empty() || !Current()) return;
  std::string problem;
  if (!online::SaveTableSession(folder, *Current(), &problem)) Debug::LogWarning("the running table is not saved: " + problem);
}

}  // namespace ludo
