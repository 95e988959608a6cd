// Frames of the realtime protocol: one serialized message per WebSocket binary frame.
//
// `DecodeClientFrame` is the server's only entry for outside bytes: it parses one frame and checks
// every name, text and data object in it against the limits. `DecodeServerFrame` is the client's.
// Both return false with a short reason ("malformed frame", "user name longer than 64 bytes") that
// the receiver can put into its close frame; `out` is then unspecified. Neither logs nor throws.
#pragma once

#include <string>
#include <string_view>

#include "proto/limits.h"
#include "proto/realtime.pb.h"

namespace ludo::codec {

// The protocol version this build speaks; the server announces it in Welcome.
inline constexpr int kProtocolVersion = 1;

bool DecodeClientFrame(std::string_view bytes, const Limits& limits, wire::ClientMessage* out,
                       std::string* error);
bool DecodeServerFrame(std::string_view bytes, const Limits& limits, wire::ServerMessage* out,
                       std::string* error);

// Serializes a message into one frame's bytes.
std::string EncodeFrame(const google::protobuf::MessageLite& message);

}  // namespace ludo::codec
