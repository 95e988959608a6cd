// The game server's settings: where it listens, its zones and their rooms, and its limits.
//
// Read from `ludo::Settings` (file plus environment, prefix LUDO_GAME_). Keys, with defaults:
//   listen = 0.0.0.0:9933            host:port; port 0 picks a free port
//   zones = LudoGame, BasicExamples  comma-separated zone names
//   zone.NAME.extension = none       extension of that zone ("none" or a registered name)
//   zone.NAME.rooms =                comma-separated rooms made at start (never removed)
//   zone.NAME.room_max_users = 20    players per start room
//   zone.NAME.room_max_spectators = 20
//   max_frame_bytes, max_keys, max_text_bytes, max_name_bytes, max_array_items, max_depth,
//   max_user_variables               the protocol limits (proto/limits.h)
//   send_queue_bytes = 1048576       bytes queued to one connection before it is dropped
//   handshake_timeout_ms = 10000     TCP accept to finished WebSocket handshake
//   idle_timeout_ms = 60000          no frame and no pong for this long closes the connection
//   requests_per_second = 100        sustained requests of one connection; more closes it
//   request_burst = 200              requests allowed at once above the sustained rate
//   max_connections = 10000
//   max_rooms_per_user = 8
//   shutdown_grace_ms = 2000         time the connections get to close at shutdown
//   network_threads = 1              1: one thread serves connections and the world; N > 1: N
//                                    threads read and write the connections and the world (users,
//                                    rooms, extensions) runs on a thread of its own
//   log_level = info
// Extensions read their own keys through ExtensionApi::ZoneSetting and ServerSetting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/settings.h"
#include "proto/limits.h"

namespace ludo::game {

struct ZoneConfig {
  std::string name;
  std::string extension = "none";
  std::vector<std::string> rooms;
  int room_max_users = 20;
  int room_max_spectators = 20;
};

struct GameConfig {
  std::string host = "0.0.0.0";
  std::uint16_t port = 9933;
  std::vector<ZoneConfig> zones;
  codec::Limits limits;
  std::int64_t send_queue_bytes = 1 << 20;
  std::int64_t handshake_timeout_ms = 10000;
  std::int64_t idle_timeout_ms = 60000;
  std::int64_t requests_per_second = 100;
  std::int64_t request_burst = 200;
  std::int64_t max_connections = 10000;
  std::int64_t max_rooms_per_user = 8;
  std::int64_t shutdown_grace_ms = 2000;
  std::int64_t network_threads = 1;
  std::string log_level = "info";
  // Every setting as read, for the extensions' own keys ("zone.NAME.KEY" and server-wide ones).
  Settings settings{"LUDO_GAME_"};
};

// Fills `out` from `settings`. False with `error` naming the key when a value is malformed or out of
// range; `out` is then unspecified.
bool LoadGameConfig(const Settings& settings, GameConfig* out, std::string* error);

// "host:port" -> host and port; false when malformed.
bool ParseListen(const std::string& text, std::string* host, std::uint16_t* port);

}  // namespace ludo::game
