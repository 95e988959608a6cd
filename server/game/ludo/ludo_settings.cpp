/*
 * Reads the zone's clock lengths, secrets and paths from the server's configuration and checks
 * them. The loader runs its helpers in a fixed order and stops at the first that fails, so `error`
 * describes a single problem. Optional keys fall back to defaults, and the report secret is
 * demanded only when there is an account address to report to.
 */
#include "server/game/ludo/ludo_settings.h"

#include <charconv>
#include <filesystem>

#include "common/settings.h"

namespace ludo::online {
namespace {

// An unset key succeeds and leaves `*value` at the default the caller put there.
bool ReadSeconds(const game::ExtensionApi& api, const char* key, int lo, int hi, int* value, std::string* error) {
  auto text = api.ZoneSetting(key);
  if (!text) return true;
  int v = 0;
  auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), v);
  // The number must use up the whole text: "25s" stops at the s and fails, and so does an empty
  // text. "0" parses but is below a `lo` of 1.
  if (ec != std::errc() || ptr != text->data() + text->size() || v < lo || v > hi) {
    *error = "setting zone." + std::string(api.ZoneName()) + "." + key + " must be a whole number from " +
             std::to_string(lo) + " to " + std::to_string(hi);
    return false;
  }
  *value = v;
  return true;
}

bool ReadSecret(const game::ExtensionApi& api, const char* key, std::string* secret, std::string* error) {
  auto path = api.ServerSetting(key);
  if (!path || path->empty()) {
    *error = std::string("setting ") + key + " is needed by the ludo extension";
    return false;
  }
  auto text = ReadSecretFile(*path);
  if (!text || text->empty()) {
    *error = std::string("the file of setting ") + key + " cannot be read or is empty: " + *path;
    return false;
  }
  *secret = *text;
  return true;
}

}  // namespace

bool LoadLudoSettings(const game::ExtensionApi& api, LudoSettings* out, std::string* error) {
  if (!ReadSeconds(api, "turn_seconds", 1, 600, &out->turn_seconds, error) ||
      !ReadSeconds(api, "playcom_after_seconds", 1, 3600, &out->playcom_after_seconds, error) ||
      !ReadSeconds(api, "grace_seconds", 1, 3600, &out->grace_seconds, error) ||
      !ReadSeconds(api, "seed_seconds", 1, 30, &out->seed_seconds, error) ||
      !ReadSecret(api, "ticket_secret_file", &out->ticket_secret, error)) {
    return false;
  }
  out->record_dir = api.ServerSetting("record_dir").value_or("");
  if (!out->record_dir.empty()) {
    std::error_code ec;
    std::filesystem::create_directories(out->record_dir, ec);
    // This test decides, not `ec`: a folder that already exists passes, and `ec` keeps
    // create_directories from throwing.
    if (!std::filesystem::is_directory(out->record_dir)) {
      *error = "the folder of setting record_dir cannot be made: " + out->record_dir;
      return false;
    }
  }
  out->account_base_url = api.ServerSetting("account_base_url").value_or("");
  if (!out->account_base_url.empty() && !ReadSecret(api, "report_secret_file", &out->report_secret, error)) {
    return false;
  }
  return true;
}

}  // namespace ludo::online
