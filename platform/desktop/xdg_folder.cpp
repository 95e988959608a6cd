/*
 * Picks the app's folder from an environment variable, falling back step by step to the home
 * folder.
 */
#include "platform/desktop/xdg_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace ludo {

std::string XdgAppFolder(const char* variable, const char* home_relative) {
  const char* base = std::getenv(variable);
  // An empty or relative value fails this test and counts as unset.
  if (base && base[0] == '/') return std::string(base) + "/ludo-league";
  const char* home = std::getenv("HOME");
  if (!home || home[0] == '\0') {
    const passwd* entry = getpwuid(getuid());
    // With no password entry either, the current folder stands in for home.
    home = entry && entry->pw_dir ? entry->pw_dir : ".";
  }
  return std::string(home) + "/" + home_relative + "/ludo-league";
}

}  // namespace ludo
