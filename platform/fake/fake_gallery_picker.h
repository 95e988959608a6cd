// FakeGalleryPicker: a GalleryPicker whose member is the test.
//
// Open() records the request; the test then ends the pick with Finish(), and the outcome arrives at
// the next Poll(). FailOpening() makes Open() refuse, as on a device without a chooser.
#pragma once

#include <optional>
#include <string>

#include "platform/gallery_picker.h"

namespace ludo {

class FakeGalleryPicker : public GalleryPicker {
 public:
  bool Open(std::string_view mime_type, std::string_view title, std::string* error) override;
  std::optional<GalleryResult> Poll() override;
  bool IsOpen() const override { return open_; }

  // Ends the open pick with `result` (ignored when no pick is open).
  void Finish(GalleryResult result);
  // Ends the open pick with `image` chosen; the fake does not scale it.
  void Pick(RgbaImage image) { Finish(GalleryResult{GalleryResult::Kind::kPicked, std::move(image), {}}); }
  // From now on Open() refuses with `error`; an empty text lets it open again.
  void FailOpening(std::string error) { open_error_ = std::move(error); }

  int open_count() const { return open_count_; }
  const std::string& last_mime_type() const { return last_mime_type_; }
  const std::string& last_title() const { return last_title_; }

 private:
  bool open_ = false;
  std::optional<GalleryResult> outcome_;
  std::string open_error_;
  int open_count_ = 0;
  std::string last_mime_type_;
  std::string last_title_;
};

}  // namespace ludo
