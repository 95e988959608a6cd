// Identifiers of the game server's users, rooms and timers, and the shared frame type.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace ludo::game {

// Users and rooms are numbered from 1 in the order they appear; 0 names none.
using UserId = std::int32_t;
using RoomId = std::int32_t;
using TimerId = std::uint64_t;

inline constexpr UserId kNoUser = 0;
inline constexpr RoomId kNoRoom = 0;

// One encoded server frame. Shared, so that a message to a room is encoded once for all its users.
using Frame = std::shared_ptr<const std::string>;

}  // namespace ludo::game
