/*
 * Creates the desktop implementation of each platform service and lends them out as plain pointers
 * in a Services value. The log comes first because the URL opener, the audio device and the
 * gallery picker take it by reference. The engine's Debug output is routed to the same log for as
 * long as this object lives.
 */
#include "apps/client/desktop_platform.h"

#include "engine/debug.h"
#include "platform/app_info.h"
#include "platform/audio.h"
#include "platform/curl/curl_http_client.h"
#include "platform/debug_log.h"
#include "platform/desktop/desktop_app_info.h"
#include "platform/desktop/desktop_gallery_picker.h"
#include "platform/desktop/desktop_permissions.h"
#include "platform/desktop/desktop_url_opener.h"
#include "platform/desktop/file_preferences.h"
#include "platform/desktop/stderr_debug_log.h"
#include "platform/gallery_picker.h"
#include "platform/http_client.h"
#include "platform/image_codec.h"
#include "platform/mixer/mixer_audio_device.h"
#include "platform/permissions.h"
#include "platform/preferences.h"
#include "platform/stb/stb_image_codec.h"
#include "platform/url_opener.h"

namespace ludo {

// Members are initialised in the header's order, so settings_ and log_ must stay declared ahead of
// the members that use them.
DesktopPlatform::DesktopPlatform(ClientSettings settings, bool with_sound)
    : settings_(std::move(settings)),
      log_(NewStderrDebugLog()),
      http_(NewCurlHttpClient()),
      preferences_(NewFilePreferences(DefaultPreferencesFolder())),
      images_(NewStbImageCodec()),
      permissions_(NewDesktopPermissions()),
      urls_(NewDesktopUrlOpener(*log_)),
      app_(NewDesktopAppInfo(settings_.dataFolder)) {
  // Without sound audio_ stays null, and services() passes that null on.
  if (with_sound) audio_ = NewMixerAudioDevice(*log_);
  gallery_ = NewDesktopGalleryPicker(*images_, *log_, DesktopGalleryOptions::FromEnvironment());
  // The engine's own diagnostics go through the same (redacting) log.
  DebugLog* log = log_.get();
  Debug::SetSink([log](LogLevel level, std::string_view text) {
    switch (level) {
      case LogLevel::kInfo: log->Log(text); break;
      case LogLevel::kWarning: log->Warning(text); break;
      case LogLevel::kError: log->Error(text); break;
    }
  });
}

// This body runs before the members are destroyed, so the sink lets go of its raw log pointer
// while the log still exists.
DesktopPlatform::~DesktopPlatform() { Debug::SetSink(nullptr); }

// The result owns nothing and must not be used after this object is gone.
Services DesktopPlatform::services() const {
  Services s;
  s.http = http_.get();
  s.preferences = preferences_.get();
  s.audio = audio_.get();
  s.images = images_.get();
  s.gallery = gallery_.get();
  s.permissions = permissions_.get();
  s.urls = urls_.get();
  s.app = app_.get();
  s.log = log_.get();
  s.settings = &settings_;
  return s;
}

}  // namespace ludo
