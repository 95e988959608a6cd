// The real platform services of the desktop client, owned for the life of the process and
// installed for the client's static entry points.
#pragma once

#include <memory>

#include "platform/client_settings.h"
#include "platform/services.h"

namespace ludo {

class HttpClient;
class Preferences;
class AudioDevice;
class ImageCodec;
class GalleryPicker;
class Permissions;
class UrlOpener;
class AppInfo;
class DebugLog;

class DesktopPlatform {
 public:
  // `with_sound` opens the audio device (the window); a headless run stays silent.
  DesktopPlatform(ClientSettings settings, bool with_sound);
  ~DesktopPlatform();

  Services services() const;
  HttpClient& http() { return *http_; }

 private:
  ClientSettings settings_;
  std::unique_ptr<DebugLog> log_;
  std::unique_ptr<HttpClient> http_;
  std::unique_ptr<Preferences> preferences_;
  std::unique_ptr<AudioDevice> audio_;
  std::unique_ptr<ImageCodec> images_;
  std::unique_ptr<GalleryPicker> gallery_;
  std::unique_ptr<Permissions> permissions_;
  std::unique_ptr<UrlOpener> urls_;
  std::unique_ptr<AppInfo> app_;
};

}  // namespace ludo
