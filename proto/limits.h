// Size limits of the realtime protocol, shared by the decoder on both ends.
//
// Every frame that breaks one of these is refused by the decoder with a text naming the limit; the
// game server closes the sender with that text. The defaults are the server's unless its settings
// say otherwise, and the server announces the values in its Welcome frame.
#pragma once

#include <cstdint>

namespace ludo::codec {

struct Limits {
  std::int32_t max_frame_bytes = 64 * 1024;  // one WebSocket message, after reassembly
  std::int32_t max_keys = 128;               // entries of one data object
  std::int32_t max_text_bytes = 4096;        // a text value, a password, a chat message
  std::int32_t max_name_bytes = 64;          // keys, user, zone, room, command and variable names
  std::int32_t max_array_items = 1024;       // elements of one array value
  std::int32_t max_depth = 8;                // nesting of objects and arrays; the top object is 1
  std::int32_t max_user_variables = 64;      // variables one user may hold
};

}  // namespace ludo::codec
