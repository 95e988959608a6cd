// The desktop's GalleryPicker: a `zenity --file-selection` dialog in its own process, polled each
// frame, with a fixed file as the fallback where no dialog can be shown.
//
// The chooser runs as a child process started without a shell; Poll() reads its answer and
// collects it without waiting. When the chooser cannot be started, or ends with an error (any exit
// other than 0, a pick, or 1, closed without a pick), the fallback file is taken instead when one is
// set; without one the pick fails (Open() returns false when nothing can be started at all). The
// chosen file is read, decoded and scaled to fit kGalleryMaxSide with the given codec.
#pragma once

#include <memory>
#include <string>

#include "platform/debug_log.h"
#include "platform/gallery_picker.h"
#include "platform/image_codec.h"

namespace ludo {

struct DesktopGalleryOptions {
  std::string chooser = "zenity";  // looked up on PATH unless it holds a '/'; empty for none
  std::string fallback_file;       // the picture taken when no chooser works; empty for none

  // The defaults, with fallback_file from the environment variable LUDO_GALLERY_FILE, and no
  // chooser when neither DISPLAY nor WAYLAND_DISPLAY is set (a headless run).
  static DesktopGalleryOptions FromEnvironment();
};

// `codec` and `log` must outlive the picker. A chooser still open when the picker is destroyed is
// ended.
std::unique_ptr<GalleryPicker> NewDesktopGalleryPicker(ImageCodec& codec, DebugLog& log,
                                                       DesktopGalleryOptions options);

}  // namespace ludo
