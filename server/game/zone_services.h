// The `ExtensionApi` of one zone: the server's services bound to that zone, with its timers.
//
// Destroying it cancels every pending timer; a cancelled timer's function is never called. Timers run
// on the world's timer service, each behind the extension fault boundary.
#pragma once

#include <memory>
#include <unordered_map>

#include "server/game/extension.h"
#include "server/game/world.h"

namespace ludo::game {

class ZoneServices final : public ExtensionApi {
 public:
  ZoneServices(World& world, Zone& zone);
  ~ZoneServices() override;

  std::string_view ZoneName() const override;
  std::optional<std::string> ZoneSetting(std::string_view key) const override;
  std::optional<std::string> ServerSetting(std::string_view key) const override;
  void Send(UserId to, std::string_view cmd, const DataObject& params, RoomId room) override;
  void SendToRoom(RoomId room, std::string_view cmd, const DataObject& params) override;
  RoomId CreateRoom(const RoomSpec& spec, std::string* error) override;
  bool RemoveRoom(RoomId room) override;
  std::optional<UserInfo> FindUser(UserId user) const override;
  std::optional<UserInfo> FindUserByName(std::string_view name) const override;
  std::optional<RoomInfo> FindRoom(RoomId room) const override;
  std::optional<RoomInfo> FindRoomByName(std::string_view name) const override;
  const DataValue* UserVariable(UserId user, std::string_view name) const override;
  TimerId StartTimer(std::chrono::milliseconds delay, std::function<void()> fn) override;
  bool CancelTimer(TimerId timer) override;
  void Kick(UserId user, std::string reason) override;
  void JoinUserToRoom(UserId user, RoomId room, bool as_spectator) override;

  // Cancels every timer now (the extension is about to go).
  void CancelAllTimers();

 private:
  const User* ZoneUser(UserId id) const;
  const Room* ZoneRoom(RoomId id) const;

  World& world_;
  Zone& zone_;
  std::unordered_map<TimerId, TimerService::Handle> timers_;  // pending ones only
  TimerId next_timer_ = 1;
};

}  // namespace ludo::game
