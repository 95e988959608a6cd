// GalleryPicker: lets the member choose one picture from the device, answered later.
//
// Open() shows the chooser and returns at once; Poll() (called once a frame on the main thread)
// hands over the outcome once: the picture, scaled so that neither side exceeds kGalleryMaxSide
// (a smaller picture keeps its size), or that the member left without choosing, or why it failed.
// One pick at a time. Not thread-safe.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/rgba_image.h"

namespace ludo {

inline constexpr int kGalleryMaxSide = 512;

struct GalleryResult {
  enum class Kind {
    kPicked,     // `image` holds the chosen picture
    kCancelled,  // the member closed the chooser without choosing
    kFailed,     // a file was chosen but could not be read or decoded; see `error`
  };
  Kind kind = Kind::kFailed;
  RgbaImage image;
  std::string error;
};

class GalleryPicker {
 public:
  virtual ~GalleryPicker() = default;

  // Opens the chooser for one file of `mime_type` (e.g. "image/*") under `title` (may be empty).
  // Returns false and sets `error` (when given) when no chooser can be shown or a pick is already
  // open; nothing will then arrive through Poll().
  virtual bool Open(std::string_view mime_type, std::string_view title, std::string* error) = 0;

  // The outcome of the open pick once it is known, then nullopt again. Never blocks.
  virtual std::optional<GalleryResult> Poll() = 0;

  // Whether a pick is open and its outcome has not been handed over yet.
  virtual bool IsOpen() const = 0;
};

}  // namespace ludo
