// The XDG base folders of the desktop, as the app uses them.
#pragma once

#include <string>

namespace ludo {

// `$<variable>/ludo-league` when the variable holds an absolute path, else
// `$HOME/<home_relative>/ludo-league` (the home folder from the password database when HOME is
// unset). For example XdgAppFolder("XDG_CONFIG_HOME", ".config").
std::string XdgAppFolder(const char* variable, const char* home_relative);

}  // namespace ludo
