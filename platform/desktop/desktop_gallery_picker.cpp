/*
 * Turns one pick into a small state machine that the caller drives by polling. Open() either
 * starts the chooser with its stdout on a pipe or marks the fallback file as due, and Poll() later
 * delivers the single result. The path printed by the chooser goes through Load(), which reads,
 * decodes and scales the picture. Failures found while polling come back as results with a reason,
 * which is also logged.
 */
#include "platform/desktop/desktop_gallery_picker.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/desktop/child_process.h"

namespace ludo {
namespace {

// zenity's file filter for a MIME type: "image/png" gives *.png, "image/*" every picture we read.
std::string FilterFor(std::string_view mime_type) {
  // The exact types must be tested before the "image/" prefix, which would match them too. Other
  // types get an empty filter, and Open() then leaves the argument out.
  if (mime_type == "image/png") return "Images | *.png *.PNG";
  if (mime_type == "image/jpeg") return "Images | *.jpg *.jpeg *.JPG *.JPEG";
  if (mime_type.starts_with("image/")) return "Images | *.png *.PNG *.jpg *.jpeg *.JPG *.JPEG";
  return {};
}

class DesktopGalleryPicker : public GalleryPicker {
 public:
  DesktopGalleryPicker(ImageCodec& codec, DebugLog& log, DesktopGalleryOptions options)
      : codec_(codec), log_(log), options_(std::move(options)) {}

  // Asks a running chooser to end and then waits for it, so no uncollected child remains;
  // destruction takes as long as the chooser needs to exit.
  ~DesktopGalleryPicker() override {
    if (child_.pid > 0) {
      ::kill(child_.pid, SIGTERM);
      ::waitpid(child_.pid, nullptr, 0);
    }
    CloseOutput();
  }

  bool Open(std::string_view mime_type, std::string_view title, std::string* error) override {
    if (IsOpen()) {
      if (error) *error = "a pick is already open";
      return false;
    }
    std::vector<std::string> argv = {options_.chooser, "--file-selection"};
    if (!title.empty()) argv.push_back("--title=" + std::string(title));
    if (std::string filter = FilterFor(mime_type); !filter.empty()) {
      argv.push_back("--file-filter=" + filter);
    }
    std::string reason;
    if (auto child = SpawnChild(argv, true, &reason)) {
      child_ = *child;
      return true;
    }
    if (!options_.fallback_file.empty()) {
      log_.Log("No file chooser (" + reason + "); taking " + options_.fallback_file);
      // The file is loaded by the next Poll(), so the caller gets this result the same way as a
      // chooser's, and IsOpen() is true until then.
      fallback_due_ = true;
      return true;
    }
    reason = "no file chooser (" + reason + ") and LUDO_GALLERY_FILE is not set";
    log_.Warning(reason);
    if (error) *error = reason;
    return false;
  }

  std::optional<GalleryResult> Poll() override {
    if (fallback_due_) {
      fallback_due_ = false;
      return Load(options_.fallback_file);
    }
    if (child_.pid <= 0) return std::nullopt;
    // Emptied on each poll so that the chooser cannot stall on a full pipe. At end of file the
    // descriptor is closed and not read again.
    if (child_.stdout_fd >= 0 && !ReadAvailable(child_.stdout_fd, &output_)) CloseOutput();
    int exit_code = 0;
    if (!ChildEnded(child_.pid, &exit_code)) return std::nullopt;
    // ChildEnded() has collected the process, so the pid is cleared before the destructor could
    // signal it.
    child_.pid = -1;
    // Picks up output written between the read above and the child's exit.
    if (child_.stdout_fd >= 0) ReadAvailable(child_.stdout_fd, &output_);
    CloseOutput();
    // Leaves `output_` empty for the next pick.
    std::string path = std::exchange(output_, {});
    while (!path.empty() && (path.back() == '\n' || path.back() == '\r')) path.pop_back();

    if (exit_code == 0 && !path.empty()) return Load(path);
    // Exit 0 without a path counts as cancelled, just like exit 1.
    if (exit_code == 0 || exit_code == 1) return GalleryResult{GalleryResult::Kind::kCancelled, {}, {}};
    if (!options_.fallback_file.empty()) {
      log_.Log("File chooser failed (exit " + std::to_string(exit_code) + "); taking " +
               options_.fallback_file);
      return Load(options_.fallback_file);
    }
    return Failed("file chooser failed (exit " + std::to_string(exit_code) + ")");
  }

  bool IsOpen() const override { return child_.pid > 0 || fallback_due_; }

 private:
  GalleryResult Failed(std::string error) {
    log_.Warning("Gallery pick failed: " + error);
    return GalleryResult{GalleryResult::Kind::kFailed, {}, std::move(error)};
  }

  GalleryResult Load(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return Failed("cannot read " + path);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    RgbaImage image;
    std::string error;
    if (!codec_.Decode(bytes, &image, &error)) return Failed(path + ": " + error);
    image = codec_.ScaleToFit(image, kGalleryMaxSide);
    // An empty image is how a failed scaling shows itself here.
    if (image.empty()) return Failed(path + ": scaling failed");
    return GalleryResult{GalleryResult::Kind::kPicked, std::move(image), {}};
  }

  void CloseOutput() {
    if (child_.stdout_fd >= 0) ::close(child_.stdout_fd);
    // Reset so that a second call does nothing.
    child_.stdout_fd = -1;
  }

  ImageCodec& codec_;
  DebugLog& log_;
  DesktopGalleryOptions options_;
  ChildProcess child_;
  std::string output_;
  bool fallback_due_ = false;
};

}  // namespace

DesktopGalleryOptions DesktopGalleryOptions::FromEnvironment() {
  DesktopGalleryOptions options;
  if (const char* file = std::getenv("LUDO_GALLERY_FILE")) options.fallback_file = file;
  // Without a display zenity cannot show a dialog, and its exit would look like a closed one.
  auto set = [](const char* name) { return std::getenv(name) && *std::getenv(name); };
  // An empty chooser makes SpawnChild() refuse with "no program", which leads Open() to the
  // fallback file.
  if (!set("DISPLAY") && !set("WAYLAND_DISPLAY")) options.chooser.clear();
  return options;
}

std::unique_ptr<GalleryPicker> NewDesktopGalleryPicker(ImageCodec& codec, DebugLog& log,
                                                       DesktopGalleryOptions options) {
  return std::make_unique<DesktopGalleryPicker>(codec, log, std::move(options));
}

}  // namespace ludo
