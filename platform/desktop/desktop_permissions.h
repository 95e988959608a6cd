// Permissions of the desktop, which has no runtime permissions: everything is held, every request
// is answered kGranted at the next Poll().
#pragma once

#include <memory>

#include "platform/permissions.h"

namespace ludo {

std::unique_ptr<Permissions> NewDesktopPermissions();

}  // namespace ludo
