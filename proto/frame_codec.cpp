/*
 * Turns frame bytes into protobuf messages and refuses bad ones with a reason text. Both decoders
 * compare the length first, then parse, then look at the body. For a client message,
 * CheckClientMessage picks the checks by request kind and hands data objects and variable values
 * to the data codec. The first fault ends the walk, so its text is the one the caller gets.
 */
#include "proto/frame_codec.h"

#include "proto/data_codec.h"

namespace ludo::codec {
namespace {

// Returns false so that a check can report and return in one expression. A null error drops the
// text and still refuses.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

// Counts bytes, not characters, and lets an empty name pass; where a name is required, the caller
// tests for that itself, as for variables and commands.
bool CheckName(const std::string& name, const char* what, const Limits& limits, std::string* error) {
  if (name.size() > static_cast<std::size_t>(limits.max_name_bytes)) {
    return Fail(error, std::string(what) + " longer than " + std::to_string(limits.max_name_bytes) +
                           " bytes");
  }
  return true;
}

bool CheckText(const std::string& text, const char* what, const Limits& limits, std::string* error) {
  if (text.size() > static_cast<std::size_t>(limits.max_text_bytes)) {
    return Fail(error, std::string(what) + " longer than " + std::to_string(limits.max_text_bytes) +
                           " bytes");
  }
  return true;
}

// 0 passes, which is also what an omitted field reads as.
bool CheckRoomId(int id, std::string* error) {
  return id >= 0 || Fail(error, "negative room id");
}

bool CheckVariables(const wire::SetUserVariablesRequest& in, const Limits& limits,
                    std::string* error) {
  if (in.variables_size() > limits.max_user_variables) {
    return Fail(error, "more than " + std::to_string(limits.max_user_variables) + " user variables");
  }
  for (const auto& var : in.variables()) {
    if (var.name().empty()) return Fail(error, "empty variable name");
    if (!CheckName(var.name(), "variable name", limits, error)) return false;
    // Must come before value(), which on an absent field returns an empty default that would be
    // refused without naming the variable.
    if (!var.has_value()) return Fail(error, "variable '" + var.name() + "' has no value");
    if (!CheckDataValue(var.value(), limits, 1, error)) return false;
  }
  return true;
}

bool CheckClientMessage(const wire::ClientMessage& m, const Limits& limits, std::string* error) {
  using wire::ClientMessage;
  // There is no default case: a body kind added without its own case ends at the refusal below
  // instead of passing unchecked.
  switch (m.body_case()) {
    case ClientMessage::kLogin:
      return CheckName(m.login().user_name(), "user name", limits, error) &&
             CheckName(m.login().zone(), "zone name", limits, error) &&
             CheckText(m.login().password(), "password", limits, error);
    case ClientMessage::kLogout:
      return true;
    case ClientMessage::kJoinRoom:
      return CheckName(m.join_room().name(), "room name", limits, error) &&
             CheckText(m.join_room().password(), "room password", limits, error) &&
             CheckRoomId(m.join_room().room_to_leave(), error);
    case ClientMessage::kLeaveRoom:
      return CheckRoomId(m.leave_room().room_id(), error);
    case ClientMessage::kSpectatorToPlayer:
      return CheckRoomId(m.spectator_to_player().room_id(), error);
    case ClientMessage::kSetUserVariables:
      return CheckVariables(m.set_user_variables(), limits, error);
    case ClientMessage::kPublicMessage:
      return CheckRoomId(m.public_message().room_id(), error) &&
             CheckText(m.public_message().text(), "message", limits, error) &&
             CheckDataObject(m.public_message().params(), limits, 1, error);
    case ClientMessage::kExtension:
      if (m.extension().cmd().empty()) return Fail(error, "empty command name");
      return CheckName(m.extension().cmd(), "command name", limits, error) &&
             CheckRoomId(m.extension().room_id(), error) &&
             CheckDataObject(m.extension().params(), limits, 1, error);
    case ClientMessage::BODY_NOT_SET:
      break;
  }
  return Fail(error, "frame without a request");
}

}  // namespace

bool DecodeClientFrame(std::string_view bytes, const Limits& limits, wire::ClientMessage* out,
                       std::string* error) {
  if (bytes.size() > static_cast<std::size_t>(limits.max_frame_bytes)) {
    return Fail(error, "frame larger than " + std::to_string(limits.max_frame_bytes) + " bytes");
  }
  // The size check above keeps the length within int, since max_frame_bytes is an int32. Zero
  // bytes parse as a message with no body, so an empty frame is refused by CheckClientMessage, not
  // here.
  if (!out->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    return Fail(error, "malformed frame");
  }
  return CheckClientMessage(*out, limits, error);
}

bool DecodeServerFrame(std::string_view bytes, const Limits& limits, wire::ServerMessage* out,
                       std::string* error) {
  if (bytes.size() > static_cast<std::size_t>(limits.max_frame_bytes)) {
    return Fail(error, "frame larger than " + std::to_string(limits.max_frame_bytes) + " bytes");
  }
  if (!out->ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    return Fail(error, "malformed frame");
  }
  // Only the presence of an event is checked; names and data inside it are not compared with the
  // limits.
  if (out->body_case() == wire::ServerMessage::BODY_NOT_SET) return Fail(error, "frame without an event");
  return true;
}

std::string EncodeFrame(const google::protobuf::MessageLite& message) {
  return message.SerializeAsString();
}

}  // namespace ludo::codec
