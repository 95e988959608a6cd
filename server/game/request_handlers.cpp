/*
 * Passes each decoded client message to the shared World in the name of the connection's user.
 * Dispatch finds the row for the message's kind, applies the login rule and only then calls the
 * function, so rows marked as needing a login can rely on c.user being set. Login and logout are
 * the two that change c.user, and the next request on the connection is judged by what they left
 * there.
 */
#include "server/game/request_handlers.h"

#include "server/game/events.h"

namespace ludo::game {
namespace {

using wire::ClientMessage;

void HandleLogin(Connection& c, const ClientMessage& m) {
  if (c.user != kNoUser) {
    c.world.LoginAgain(c.user, &c.peer, m.login());
    return;
  }
  // When World::Login returns kNoUser the connection stays logged out and the client may send
  // another login.
  c.user = c.world.Login(&c.peer, m.login());
}

void HandleLogout(Connection& c, const ClientMessage&) {
  c.world.Logout(c.user);
  // Without this reset later requests would still pass the login check, and a new login would go
  // to LoginAgain.
  c.user = kNoUser;
}

void HandleJoinRoom(Connection& c, const ClientMessage& m) { c.world.JoinRoom(c.user, m.join_room()); }

void HandleLeaveRoom(Connection& c, const ClientMessage& m) {
  c.world.LeaveRoom(c.user, m.leave_room().room_id());
}

void HandleSpectatorToPlayer(Connection& c, const ClientMessage& m) {
  c.world.SpectatorToPlayer(c.user, m.spectator_to_player().room_id());
}

void HandleSetUserVariables(Connection& c, const ClientMessage& m) {
  c.world.SetVariables(c.user, m.set_user_variables());
}

void HandlePublicMessage(Connection& c, const ClientMessage& m) {
  c.world.PublicMessage(c.user, m.public_message());
}

void HandleExtension(Connection& c, const ClientMessage& m) {
  c.world.ExtensionRequest(c.user, m.extension());
}

constexpr RequestHandler kHandlers[] = {
    {ClientMessage::kLogin, "login", false, HandleLogin},
    {ClientMessage::kLogout, "logout", true, HandleLogout},
    {ClientMessage::kJoinRoom, "join room", true, HandleJoinRoom},
    {ClientMessage::kLeaveRoom, "leave room", true, HandleLeaveRoom},
    {ClientMessage::kSpectatorToPlayer, "spectator to player", true, HandleSpectatorToPlayer},
    {ClientMessage::kSetUserVariables, "set user variables", true, HandleSetUserVariables},
    {ClientMessage::kPublicMessage, "public message", true, HandlePublicMessage},
    {ClientMessage::kExtension, "extension request", true, HandleExtension},
};

}  // namespace

const RequestHandler* FindHandler(ClientMessage::BodyCase body) {
  for (const RequestHandler& h : kHandlers) {
    if (h.body == body) return &h;
  }
  // Dispatch turns this into the close reason "unknown request".
  return nullptr;
}

std::string Dispatch(Connection& c, const ClientMessage& m) {
  const RequestHandler* handler = FindHandler(m.body_case());
  if (!handler) return "unknown request";
  if (handler->needs_login && c.user == kNoUser) return "not logged in";
  handler->handle(c, m);
  return {};
}

}  // namespace ludo::game
