// Where a downloaded picture is cached: the address's path (what follows scheme and host, from the
// first '/' at or after character 8) under the cache folder `<data folder>/image-cache`.
//
// The path comes from outside, so it is taken only when it plainly names a file inside the cache
// folder: every '/'-separated segment non-empty, neither "." nor "..", no backslash, no control
// byte, no '?' or '#' (a query or fragment would become part of a file name), each segment at most
// 255 bytes and the whole path at most 1024; and the joined path, normalised, must still lie under
// the cache folder. Anything else has no cache path: such a picture is fetched without caching.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ludo {

struct ImageCachePath {
  std::string localUrl;  // the cache file
  std::string localDir;  // its folder: localUrl without its last '/' and what follows it
};

// The cache folder under `dataFolder` (the app's data folder, without a trailing '/').
std::string ImageCacheFolder(std::string_view dataFolder);

// The cache file for `url`, or nullopt (with the reason in `*why`, when given) when the address
// names no safe file inside the cache folder, or `dataFolder` is empty.
std::optional<ImageCachePath> CachePathFor(std::string_view dataFolder, std::string_view url,
                                           std::string* why = nullptr);

}  // namespace ludo
