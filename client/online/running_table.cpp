/*
 * Keeps one table session in memory and mirrors it to disk, sealed with a key derived at login.
 * Prepare, Dealt and Started fill the session in that order, Alive refreshes its time stamp, and
 * End clears both copies. Restore goes the other way, from disk to memory, and needs Unlock to
 * have run for the same member. Started, Alive and Restore use the same key lookup, which can
 * block until the derivation finishes.
 */
#include "client/online/running_table.h"

#include <sodium.h>

#include <chrono>
#include <future>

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

// The key of the member logged in last, while its derivation may still run.
struct Key {
  std::string member;
  // A shared_future lets get() be called for every save and hands out a reference to the stored
  // key; a plain future would give it up once.
  std::shared_future<std::optional<online::TicketKey>> key;
};

Key& Keys() {
  static Key key;
  return key;
}

// The key for `member`'s table, waiting for its derivation; none without a login of that member.
const online::TicketKey* KeyOf(const std::string& member) {
  // The returned pointer refers into the future's shared state, so it must not be kept across
  // Unlock or Lock, which replace that state.
  const Key& k = Keys();
  if (member.empty() || k.member != member || !k.key.valid()) return nullptr;
  const std::optional<online::TicketKey>& key = k.key.get();
  return key ? &*key : nullptr;
}

// "" without an app service: the table is then kept in memory only.
std::string Folder() {
  const AppInfo* app = Services::Get().app;
  return app ? app->DataFolder() : std::string();
}

}  // namespace

const RunningTable::Session& RunningTable::current() { return Current(); }

// Wall time, not a steady clock, because a stamp saved by one run is compared with the time in a
// later one.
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
  // Equal stamps make the first refresh wait its full interval: started at 100, Alive at 101
  // returns early and at 102 saves.
  Current()->startedAt = Current()->aliveAt = WallClock()();
  if (!Folder().empty() && !KeyOf(Current()->member)) {
    Debug::Log("the running table is kept in memory only: no login with a password in this run");
  }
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
  std::optional<online::SavedTableSession> saved = online::LoadTableSession(folder, &problem);
  if (!saved) {
    // Finding no saved table is the ordinary case and passes silently; other load problems remove
    // the file, so they are not met again at the next lobby visit.
    if (problem != online::kNoSavedTable) {
      Debug::Log("a saved table that cannot be read is removed (" + problem + ")");
      online::RemoveTableSession(folder);
    }
    return false;
  }
  // With aliveAt 1000 and 60 s grace, 1059 is accepted and 1060 refused. A clock set back to 990
  // gives -10, which is refused too.
  const std::int64_t age = WallClock()() - saved->session.aliveAt;
  if (saved->session.member != member || age < 0 || static_cast<double>(age) >= graceSeconds) {
    Debug::Log("a saved table of " + saved->session.member + " is not taken up (" + std::to_string(age) + " s old)");
    online::RemoveTableSession(folder);
    return false;
  }
  // The key is looked up last because this may wait for the derivation; a table refused by member
  // or age never costs that wait.
  const online::TicketKey* key = KeyOf(member);
  std::optional<online::TableSession> opened = key ? online::OpenTableSession(*saved, *key) : std::nullopt;
  if (!opened) {
    Debug::Log("a saved table of " + member + " whose ticket this login cannot open is removed");
    online::RemoveTableSession(folder);
    return false;
  }
  Current() = std::move(opened);
  running_ = true;
  return true;
}

void RunningTable::Unlock(const std::string& member, std::string password) {
  Lock();
  std::string salt;
  const std::string folder = Folder();
  if (!folder.empty()) {
    const std::optional<online::SavedTableSession> saved = online::LoadTableSession(folder, nullptr);
    // The same password yields the same key only with the same salt, so a saved table's salt has
    // to be reused to open it.
    if (saved && saved->session.member == member) salt = saved->salt;
  }
  if (salt.empty()) salt = online::TicketKey::NewSalt();
  Keys().member = member;
  // The lambda owns the password and is mutable so that it can overwrite its copy once the key is
  // derived.
  Keys().key = std::async(std::launch::async, [password = std::move(password), salt]() mutable {
                 std::optional<online::TicketKey> key = online::TicketKey::Derive(password, salt);
                 sodium_memzero(password.data(), password.size());
                 return key;
               }).share();
}

// Dropping the last reference to a std::async result waits for its thread, so this can block while
// a derivation is still running.
void RunningTable::Lock() { Keys() = Key{}; }

void RunningTable::Save() {
  const std::string folder = Folder();
  if (folder.empty() || !Current()) return;
  const online::TicketKey* key = KeyOf(Current()->member);
  if (!key) return;  // kept in memory only
  std::string problem;
  if (!online::SaveTableSession(folder, *Current(), *key, &problem)) Debug::LogWarning("the running table is not saved: " + problem);
}

}  // namespace ludo
