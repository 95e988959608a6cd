// Remote pictures: fetched by address, decoded, optionally shown in an image control, optionally
// cached as PNG files under the app's data folder (see image_cache_path.h for where, and for which
// addresses are never cached).
//
// Download::Image::Start(url, uiImg, cache, success, failure) runs the loading routine on the scene's
// shared routine host (CommonMono) and puts the empty 1 by 1 picture (black, alpha 0) into `uiImg`
// meanwhile; the overload without an image control logs "Downloading Image: <url>" instead.
// Loading:
//   1. with `cache` and the cache file present, the picture is read from that file; otherwise it is
//      fetched from `url` (a plain GET, no account headers);
//   2. on success: "Downloading Complete: " + (the cache file with `cache`, else the address) is
//      logged, the bytes are decoded into `tex`, `uiImg` (when given and still alive) shows it,
//      `success` gets it, and a fetched picture is written to the cache file as PNG (its folder made
//      when missing) when `cache` is set;
//   3. a failed transfer, a status of 400 or more, or bytes that are no picture: "Downloading
//      Failed: <url>" is logged and `failure` gets the reason.
// An address whose path does not name a safe file inside the cache folder is fetched without
// caching, with a warning in the log. A scene change ends the routine; nothing is applied then.
//
// DownloadImage::ToUIImage(url, uiImg) fetches and decodes `url` and, on success, shows it in `uiImg`
// and enables the control; on any failure nothing happens.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/routine.h"
#include "base/rgba_image.h"

namespace ludo {

class Image;

namespace Download {

using Texture = std::shared_ptr<const RgbaImage>;

class Image : public std::enable_shared_from_this<Image> {
 public:
  using SuccessCallback = std::function<void(const Texture&)>;
  using FailureCallback = std::function<void(const std::string&)>;

  static std::shared_ptr<Image> Start(const std::string& url, ::ludo::Image* uiImg, bool cache,
                                      SuccessCallback success, FailureCallback failure);
  static std::shared_ptr<Image> Start(const std::string& url, bool cache, SuccessCallback success,
                                      FailureCallback failure);

  // The 1 by 1 placeholder, black with alpha 0, made on first use.
  static const Texture& EmptyTexture();

  Texture tex;            // the decoded picture once loaded; the placeholder before
  std::string webUrl;     // the address asked for
  std::string localUrl;   // the cache file; empty when the address is not cached
  std::string localDir;   // the cache file's folder
  ::ludo::Image* uiImg = nullptr;
  SuccessCallback successCallback;
  FailureCallback failureCallback;

 private:
  Image() = default;
  static std::shared_ptr<Image> Make(const std::string& url, ::ludo::Image* uiImg, bool cache,
                                     SuccessCallback success, FailureCallback failure);
  Routine Load(std::shared_ptr<const bool> uiAlive);
  bool cache_ = false;
};

}  // namespace Download

class DownloadImage {
 public:
  static void ToUIImage(const std::string& url, ::ludo::Image* uiImg);
};

}  // namespace ludo
