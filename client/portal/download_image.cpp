/*
 * Fetches pictures over HTTP, decodes them through the installed codec and hands them to an image
 * control, to callbacks, or to both. Two routes share the request, transfer and decode helpers:
 * `Image::Load`, which can also read and write a disk cache, and `ToUIImageRoutine`, which only
 * shows the result. Both run as routines on `CommonMono`, so a control can be destroyed while its
 * transfer is pending. Each route therefore takes an `ObjectWatch` flag before starting and reads
 * it after the wait, before writing to the control.
 */
#include "client/portal/download_image.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "client/account/transfer.h"
#include "client/portal/image_cache_path.h"
#include "client/util/common_mono.h"
#include "client/util/object_watch.h"
#include "engine/debug.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "platform/app_info.h"
#include "platform/image_codec.h"
#include "platform/services.h"

namespace ludo {
namespace {

HttpRequest PictureRequest(const std::string& url) {
  HttpRequest request;
  request.method = HttpMethod::kGet;
  request.url = url;
  return request;
}

// Replaces whatever `bytes` held. An empty file still counts as read, so it is the decode that
// turns it down.
bool ReadFile(const std::string& path, std::string* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// Decodes `bytes`; false with `error` set when they are no picture or no codec is installed.
bool DecodePicture(const std::string& bytes, RgbaImage* out, std::string* error) {
  ImageCodec* codec = Services::Get().images;
  if (!codec) {
    *error = "no image codec is installed";
    return false;
  }
  // The view borrows the string's memory without copying it, so `bytes` has to stay unchanged
  // until `Decode` returns.
  std::span<const std::uint8_t> view(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
  return codec->Decode(view, out, error);
}

// Writes `picture` as PNG to `file`, making `folder` first; logs and gives up on any failure.
void WriteCache(const RgbaImage& picture, const std::string& folder, const std::string& file) {
  ImageCodec* codec = Services::Get().images;
  std::vector<std::uint8_t> png;
  std::string error;
  // With no codec the `||` stops before encoding, and the warning then ends with an empty reason.
  if (!codec || !codec->EncodePng(picture, &png, &error)) {
    Debug::LogWarning("The picture could not be cached: " + error);
    return;
  }
  // The `error_code` form reports a failure through `ec` instead of throwing into the routine. A
  // folder that already exists is not an error.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  // If the file can't be opened, the stream is already in a failed state, `write` does nothing,
  // and the check below logs it.
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (ec || !out) Debug::LogWarning("The picture could not be cached in " + file);
}

}  // namespace

namespace Download {

// One shared instance serves every caller, so the placeholder can be recognised by comparing
// pointers. Its four bytes are the single RGBA pixel.
const Texture& Image::EmptyTexture() {
  static const Texture empty = [] {
    auto picture = std::make_shared<RgbaImage>();
    picture->width = picture->height = 1;
    picture->pixels = {0, 0, 0, 0};
    return picture;
  }();
  return empty;
}

std::shared_ptr<Image> Image::Make(const std::string& url, ::ludo::Image* uiImg, bool cache, SuccessCallback success,
                                   FailureCallback failure) {
  // The constructor is private, so `std::make_shared` can't reach it. Ownership by a `shared_ptr`
  // must also exist before `Load` runs, because `Load` calls `shared_from_this`.
  std::shared_ptr<Image> image(new Image());
  image->tex = EmptyTexture();
  image->webUrl = url;
  image->uiImg = uiImg;
  image->successCallback = std::move(success);
  image->failureCallback = std::move(failure);
  if (cache) {
    // Without an app service the data folder is passed as empty text. When no cache path comes
    // back, `cache_` stays false and the picture is still fetched, just not stored.
    const AppInfo* app = Services::Get().app;
    std::string why;
    std::optional<ImageCachePath> path = CachePathFor(app ? app->DataFolder() : std::string(), url, &why);
    if (path) {
      image->cache_ = true;
      image->localUrl = std::move(path->localUrl);
      image->localDir = std::move(path->localDir);
    } else {
      Debug::LogWarning("Not caching " + url + ": " + why);
    }
  }
  // `uiImg` is a raw pointer that doesn't keep the control alive, so its watch is taken here,
  // while the caller's pointer is still good.
  std::shared_ptr<const bool> alive = uiImg ? ObjectWatch::Watch(uiImg->gameObject()) : nullptr;
  // Without a host no routine starts: neither callback is called and `tex` stays the placeholder.
  if (CommonMono* host = CommonMono::instance()) host->StartRoutine(image->Load(std::move(alive)));
  return image;
}

std::shared_ptr<Image> Image::Start(const std::string& url, ::ludo::Image* uiImg, bool cache, SuccessCallback success,
                                    FailureCallback failure) {
  std::shared_ptr<Image> image = Make(url, uiImg, cache, std::move(success), std::move(failure));
  if (uiImg) uiImg->sprite = EmptyTexture();
  return image;
}

std::shared_ptr<Image> Image::Start(const std::string& url, bool cache, SuccessCallback success,
                                    FailureCallback failure) {
  Debug::Log("Downloading Image: " + url);
  return Make(url, nullptr, cache, std::move(success), std::move(failure));
}

Routine Image::Load(std::shared_ptr<const bool> uiAlive) {
  std::shared_ptr<Image> self = shared_from_this();  // lives as long as its routine
  std::string bytes, error;
  // The tests run from cheap to costly. A cache file that is missing or can't be read leaves
  // `local` false, which leads to a fetch and later to a rewrite of that file.
  bool local = cache_ && std::filesystem::is_regular_file(localUrl) && ReadFile(localUrl, &bytes);
  if (!local) {
    HttpResponse answer;
    co_await Transfer(PictureRequest(webUrl), &answer);
    if (answer.transfer_failed || answer.status_error || answer.status >= 400) {
      // From here on a non-empty `error` is what marks failure. A 404 whose `answer.error` is
      // empty becomes "status 404".
      error = answer.error.empty() ? "status " + std::to_string(answer.status) : answer.error;
    } else {
      bytes = std::move(answer.body);
    }
  }
  auto picture = std::make_shared<RgbaImage>();
  // Decoding is skipped after a failed fetch, which keeps the first reason. The last test supplies
  // a text when the codec refuses the bytes without giving one; otherwise the failure would pass
  // for success.
  if (error.empty() && !DecodePicture(bytes, picture.get(), &error) && error.empty()) error = "not a picture";
  if (!error.empty()) {
    Debug::LogWarning("Downloading Failed: " + webUrl);
    if (failureCallback) failureCallback(error);
    co_return;
  }
  Debug::Log("Downloading Complete: " + (cache_ ? localUrl : webUrl));
  // Set before the callback, so code in `success` that looks at `tex` already finds the loaded
  // picture.
  tex = picture;
  // The flag is read now rather than before the wait, since the control may have gone in between.
  // It is null when no control was given.
  if (uiImg && uiAlive && *uiAlive) uiImg->sprite = tex;
  if (successCallback) successCallback(tex);
  // Comes last, so showing the picture doesn't wait for the disk and a failed write costs only a
  // warning. The cache file therefore may not exist yet when `success` runs. A picture that came
  // from the cache isn't written again.
  if (cache_ && !local) WriteCache(*picture, localDir, localUrl);
}

}  // namespace Download

namespace {

// `url` is taken by value because the routine outlives the call that started it, and a reference
// could dangle after the first wait.
Routine ToUIImageRoutine(std::string url, ::ludo::Image* uiImg, std::shared_ptr<const bool> alive) {
  HttpResponse answer;
  co_await Transfer(PictureRequest(url), &answer);
  if (answer.transfer_failed || answer.status_error || answer.status >= 400) co_return;
  auto picture = std::make_shared<RgbaImage>();
  std::string error;
  if (!DecodePicture(answer.body, picture.get(), &error)) co_return;
  // Must stand between the wait and the first use of `uiImg`, which may point to a destroyed
  // control by now.
  if (!*alive) co_return;
  uiImg->sprite = picture;
  // Enabled after the sprite is set, so a hidden control doesn't appear with its old picture.
  if (!uiImg->enabled()) uiImg->SetEnabled(true);
}

}  // namespace

void DownloadImage::ToUIImage(const std::string& url, ::ludo::Image* uiImg) {
  if (!uiImg) return;
  if (CommonMono* host = CommonMono::instance()) {
    host->StartRoutine(ToUIImageRoutine(url, uiImg, ObjectWatch::Watch(uiImg->gameObject())));
  }
}

}  // namespace ludo
