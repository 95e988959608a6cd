/*
 * Pairs the version compiled in through LUDO_APP_VERSION with a data folder fixed at construction;
 * a build without that macro stops with an error.
 */
#include "platform/desktop/desktop_app_info.h"

#include "platform/desktop/xdg_folder.h"

#ifndef LUDO_APP_VERSION
#error "LUDO_APP_VERSION must be defined by the build"
#endif

namespace ludo {
namespace {

class DesktopAppInfo : public AppInfo {
 public:
  // Strips trailing slashes, so "/tmp/mine/" becomes "/tmp/mine", while a lone "/" is kept.
  explicit DesktopAppInfo(std::string data_folder) : data_folder_(std::move(data_folder)) {
    while (data_folder_.size() > 1 && data_folder_.back() == '/') data_folder_.pop_back();
  }
  std::string Version() const override { return LUDO_APP_VERSION; }
  std::string DataFolder() const override { return data_folder_; }

 private:
  std::string data_folder_;
};

}  // namespace

std::unique_ptr<AppInfo> NewDesktopAppInfo(std::string data_folder) {
  if (data_folder.empty()) data_folder = XdgAppFolder("XDG_DATA_HOME", ".local/share");
  return std::make_unique<DesktopAppInfo>(std::move(data_folder));
}

}  // namespace ludo
