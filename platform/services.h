// The platform services of this process, reachable from the client's static entry points.
//
// The program (or a test) fills a Services value with its implementations and installs it once at
// start; it owns them and keeps them alive while installed. Any pointer may be null: callers check
// and do without (no sound without audio, a logged failure without HTTP). Main thread only.
#pragma once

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

struct ClientSettings;

struct Services {
  HttpClient* http = nullptr;
  Preferences* preferences = nullptr;
  AudioDevice* audio = nullptr;
  ImageCodec* images = nullptr;
  GalleryPicker* gallery = nullptr;
  Permissions* permissions = nullptr;
  UrlOpener* urls = nullptr;
  AppInfo* app = nullptr;
  DebugLog* log = nullptr;
  const ClientSettings* settings = nullptr;

  // The installed services; all null until Install.
  static const Services& Get();
  // Installs `services`, replacing any earlier ones; returns the earlier ones (tests restore them).
  static Services Install(const Services& services);
};

}  // namespace ludo
