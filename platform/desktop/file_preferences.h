// Preferences kept in a small text file, `preferences` in a folder of the desktop's config area.
//
// The file holds one `key=value` line per entry and is read once when the store is made. Every
// change rewrites it whole through a temporary file and a rename, so a crash leaves either the old
// or the new file. Unreadable lines (a damaged file) are skipped: the entries that can be read are
// kept, the next change writes a clean file, and nothing crashes.
#pragma once

#include <memory>
#include <string>

#include "platform/preferences.h"

namespace ludo {

// A store in `folder` (created on the first change when missing).
std::unique_ptr<Preferences> NewFilePreferences(std::string folder);

// `$XDG_CONFIG_HOME/ludo-league`, by default `~/.config/ludo-league`.
std::string DefaultPreferencesFolder();

}  // namespace ludo
