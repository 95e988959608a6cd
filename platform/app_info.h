// AppInfo: facts about the installed app.
//
// Both values are fixed for the whole run; the methods are const and never fail.
#pragma once

#include <string>

namespace ludo {

class AppInfo {
 public:
  virtual ~AppInfo() = default;

  // The app's version, e.g. "0.1.0".
  virtual std::string Version() const = 0;

  // The folder where the app keeps files between runs (the picture cache), without a trailing '/'.
  // It may not exist yet; whoever writes there creates it.
  virtual std::string DataFolder() const = 0;
};

}  // namespace ludo
