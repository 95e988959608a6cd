/*
 * Turns key-value settings into a GameConfig: the listen address first, then the zones with their
 * rooms, then the numeric limits. A key that is absent leaves its field untouched, so the defaults
 * are the values already in the output struct. The first bad value ends the load, with the fields
 * read before it already changed.
 */
#include "server/game/game_config.h"

#include <charconv>

namespace ludo::game {
namespace {

// Splits at commas and trims spaces, not tabs; blank items are dropped, so "a, ,b c" gives "a" and
// "b c".
std::vector<std::string> SplitList(const std::string& text) {
  std::vector<std::string> out;
  std::string item;
  auto flush = [&] {
    auto b = item.find_first_not_of(' ');
    auto e = item.find_last_not_of(' ');
    if (b != std::string::npos) out.push_back(item.substr(b, e - b + 1));
    item.clear();
  };
  for (char c : text) {
    if (c == ',') flush();
    else item += c;
  }
  // The last item has no comma after it to flush it.
  flush();
  return out;
}

// Reads `key` into `value` when present; false with `error` when malformed or outside [lo, hi].
template <class T>
bool ReadInt(const Settings& s, const std::string& key, std::int64_t lo, std::int64_t hi, T* value,
             std::string* error) {
  std::string parse_error;
  auto v = s.GetInt(key, &parse_error);
  // The error text tells a malformed value from an unset key: an empty `v` without an error means
  // unset, and the default stays.
  if (!parse_error.empty()) {
    *error = parse_error;
    return false;
  }
  if (!v) return true;
  // Both ends are allowed. The check runs on the value as read, before the cast to a possibly
  // narrower T could change it.
  if (*v < lo || *v > hi) {
    *error = "setting " + key + " must be between " + std::to_string(lo) + " and " + std::to_string(hi);
    return false;
  }
  *value = static_cast<T>(*v);
  return true;
}

}  // namespace

bool ParseListen(const std::string& text, std::string* host, std::uint16_t* port) {
  // The last colon parts host from port, so an IPv6 host may hold colons itself: "[::1]:80" gives
  // "::1" and 80 once the brackets are cut.
  auto colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string h = text.substr(0, colon);
  if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
  unsigned value = 0;
  const char* b = text.data() + colon + 1;
  const char* e = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(b, e, value);
  // The number must use up the rest of the text: "80x" stops at the x and fails, and "70000"
  // parses but is no port. The outputs are written only after this check, so a failure leaves them
  // as they were.
  if (ec != std::errc() || ptr != e || b == e || value > 65535) return false;
  *host = h;
  *port = static_cast<std::uint16_t>(value);
  return true;
}

bool LoadGameConfig(const Settings& s, GameConfig* out, std::string* error) {
  std::string listen = s.GetOr("listen", out->host + ":" + std::to_string(out->port));
  if (!ParseListen(listen, &out->host, &out->port)) {
    *error = "setting listen is not host:port: " + listen;
    return false;
  }
  // Zones are appended below, so a reused output struct must not keep those of an earlier load.
  out->zones.clear();
  for (const std::string& name : SplitList(s.GetOr("zones", "LudoGame, BasicExamples"))) {
    ZoneConfig zone;
    zone.name = name;
    std::string prefix = "zone." + name + ".";
    zone.extension = s.GetOr(prefix + "extension", "none");
    zone.rooms = SplitList(s.GetOr(prefix + "rooms", ""));
    if (!ReadInt(s, prefix + "room_max_users", 1, 10000, &zone.room_max_users, error) ||
        !ReadInt(s, prefix + "room_max_spectators", 0, 10000, &zone.room_max_spectators, error)) {
      return false;
    }
    out->zones.push_back(std::move(zone));
  }
  if (out->zones.empty()) {
    *error = "setting zones names no zone";
    return false;
  }
  codec::Limits& l = out->limits;
  // The chain stops at the first failure, so `error` keeps the text for that key and no later read
  // replaces it.
  bool ok = ReadInt(s, "max_frame_bytes", 256, 16 << 20, &l.max_frame_bytes, error) &&
            ReadInt(s, "max_keys", 1, 1 << 16, &l.max_keys, error) &&
            ReadInt(s, "max_text_bytes", 16, 1 << 20, &l.max_text_bytes, error) &&
            ReadInt(s, "max_name_bytes", 8, 4096, &l.max_name_bytes, error) &&
            ReadInt(s, "max_array_items", 1, 1 << 20, &l.max_array_items, error) &&
            ReadInt(s, "max_depth", 1, 64, &l.max_depth, error) &&
            ReadInt(s, "max_user_variables", 1, 4096, &l.max_user_variables, error) &&
            ReadInt(s, "send_queue_bytes", 4096, std::int64_t{1} << 32, &out->send_queue_bytes, error) &&
            ReadInt(s, "handshake_timeout_ms", 10, 600000, &out->handshake_timeout_ms, error) &&
            ReadInt(s, "idle_timeout_ms", 10, 86400000, &out->idle_timeout_ms, error) &&
            ReadInt(s, "requests_per_second", 1, 1000000, &out->requests_per_second, error) &&
            ReadInt(s, "request_burst", 1, 1000000, &out->request_burst, error) &&
            ReadInt(s, "max_connections", 1, 1000000, &out->max_connections, error) &&
            ReadInt(s, "max_rooms_per_user", 1, 1000, &out->max_rooms_per_user, error) &&
            ReadInt(s, "shutdown_grace_ms", 0, 600000, &out->shutdown_grace_ms, error) &&
            ReadInt(s, "network_threads", 1, 64, &out->network_threads, error);
  if (!ok) return false;
  out->log_level = s.GetOr("log_level", out->log_level);
  out->settings = s;
  return true;
}

}  // namespace ludo::game
