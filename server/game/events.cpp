/*
 * Copies world records into protobuf server messages and encodes a finished message into an
 * immutable shared string, so holders of the same frame need no copies of it. The Fill functions
 * write into a message part the caller owns; the functions that return a Frame build a whole
 * message and end in MakeFrame.
 */
#include "server/game/events.h"

#include "proto/data_codec.h"
#include "proto/frame_codec.h"

namespace ludo::game {

Frame MakeFrame(const wire::ServerMessage& message) {
  return std::make_shared<const std::string>(codec::EncodeFrame(message));
}

void FillUser(const User& user, wire::User* out) {
  out->set_id(user.id);
  out->set_name(user.name);
  for (std::size_t i = 0; i < user.variables.size(); ++i) {
    auto* var = out->add_variables();
    // Name and value are read by the same index, which keeps them paired.
    var->set_name(user.variables.Keys()[i]);
    codec::ToWire(user.variables.ValueAt(i), var->mutable_value());
  }
}

void FillRoom(const Room& room, const World& world, wire::Room* out) {
  out->set_id(room.id);
  out->set_name(room.name);
  // Only whether a password is set goes out, not its text.
  out->set_has_password(!room.password.empty());
  out->set_max_users(room.max_users);
  out->set_max_spectators(room.max_spectators);
  out->set_is_game(room.is_game);
  for (const Room::Member& m : room.members) {
    const User* user = world.FindUser(m.user);
    // Skipping here, before either list grows, keeps users and members parallel: with an empty
    // `out`, entry i of both describes the same user.
    if (!user) continue;
    FillUser(*user, out->add_users());
    auto* member = out->add_members();
    member->set_user_id(m.user);
    member->set_spectator(m.spectator);
  }
}

Frame LoginErrorFrame(std::string_view text) {
  wire::ServerMessage m;
  m.mutable_login_error()->set_error_message(std::string(text));
  return MakeFrame(m);
}

Frame RoomJoinErrorFrame(std::string_view text) {
  wire::ServerMessage m;
  m.mutable_room_join_error()->set_error_message(std::string(text));
  return MakeFrame(m);
}

Frame UserLeftFrame(const Room& room, const User& user) {
  wire::ServerMessage m;
  auto* left = m.mutable_user_left();
  left->set_room_id(room.id);
  left->set_user_id(user.id);
  left->set_user_name(user.name);
  return MakeFrame(m);
}

Frame ExtensionFrame(std::string_view cmd, const DataObject& params, RoomId room) {
  wire::ServerMessage m;
  auto* ext = m.mutable_extension();
  ext->set_cmd(std::string(cmd));
  codec::ToWire(params, ext->mutable_params());
  ext->set_room_id(room);
  return MakeFrame(m);
}

}  // namespace ludo::game
