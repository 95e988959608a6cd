// Builders of the server's event frames from the shared state's records.
#pragma once

#include <string>
#include <string_view>

#include "base/data_object.h"
#include "proto/realtime.pb.h"
#include "server/game/world.h"

namespace ludo::game {

Frame MakeFrame(const wire::ServerMessage& message);

void FillUser(const User& user, wire::User* out);
void FillRoom(const Room& room, const World& world, wire::Room* out);

Frame LoginErrorFrame(std::string_view text);
Frame RoomJoinErrorFrame(std::string_view text);
Frame UserLeftFrame(const Room& room, const User& user);
Frame ExtensionFrame(std::string_view cmd, const DataObject& params, RoomId room);

}  // namespace ludo::game
