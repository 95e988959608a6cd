// AppInfo of the desktop build: the version the build was configured with and an XDG data folder.
#pragma once

#include <memory>
#include <string>

#include "platform/app_info.h"

namespace ludo {

// `data_folder` overrides the data folder; empty means `$XDG_DATA_HOME/ludo-league`, by default
// `~/.local/share/ludo-league`, read once here.
std::unique_ptr<AppInfo> NewDesktopAppInfo(std::string data_folder = {});

}  // namespace ludo
