// FakeAppInfo: an AppInfo with the values a test chooses.
#pragma once

#include <string>
#include <utility>

#include "platform/app_info.h"

namespace ludo {

class FakeAppInfo : public AppInfo {
 public:
  FakeAppInfo(std::string version, std::string data_folder)
      : version_(std::move(version)), data_folder_(std::move(data_folder)) {}

  std::string Version() const override { return version_; }
  std::string DataFolder() const override { return data_folder_; }

 private:
  std::string version_;
  std::string data_folder_;
};

}  // namespace ludo
