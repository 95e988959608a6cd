/*
 * Plays out a pick in three steps, Open(), Finish() and Poll(), with the outcome held in between.
 */
#include "platform/fake/fake_gallery_picker.h"

#include <utility>

namespace ludo {

// A refusal leaves the count and the last request as they were.
bool FakeGalleryPicker::Open(std::string_view mime_type, std::string_view title,
                             std::string* error) {
  std::string reason;
  if (!open_error_.empty()) reason = open_error_;
  else if (open_) reason = "a pick is already open";
  if (!reason.empty()) {
    if (error) *error = reason;
    return false;
  }
  open_ = true;
  ++open_count_;
  last_mime_type_ = std::string(mime_type);
  last_title_ = std::string(title);
  return true;
}

void FakeGalleryPicker::Finish(GalleryResult result) {
  // The first outcome stands until it is polled.
  if (open_ && !outcome_) outcome_ = std::move(result);
}

std::optional<GalleryResult> FakeGalleryPicker::Poll() {
  if (!outcome_) return std::nullopt;
  // The pick closes here, not in Finish(), so Open() is still refused in between.
  open_ = false;
  // Moving alone would leave the optional set and report the outcome twice.
  return std::exchange(outcome_, std::nullopt);
}

}  // namespace ludo
