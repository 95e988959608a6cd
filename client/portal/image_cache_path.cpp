/*
 * Turns a picture's address into a file path under the cache folder, or refuses it with a reason.
 * CachePathFor cuts the path out of the address, checks it segment by segment with SegmentFault,
 * then compares the normalised result with the folder. It works on text alone and creates no file
 * or folder.
 */
#include "client/portal/image_cache_path.h"

#include <filesystem>

namespace ludo {
namespace {

constexpr std::size_t kMaxSegment = 255;
constexpr std::size_t kMaxPath = 1024;

// Lets each failing check store its reason and return nullopt in one statement; `why` may be null.
std::optional<ImageCachePath> Refuse(std::string* why, std::string reason) {
  if (why) *why = std::move(reason);
  return std::nullopt;
}

// Why `segment` cannot be part of a cache path, or empty when it can.
std::string SegmentFault(std::string_view segment) {
  if (segment.empty()) return "an empty path segment";
  if (segment == "." || segment == "..") return "a '.' or '..' segment";
  if (segment.size() > kMaxSegment) return "a path segment longer than 255 bytes";
  for (char c : segment) {
    // Plain char may be signed: byte 0xC3 would then be -61 and pass for a control character.
    // Unsigned it is 195, so UTF-8 names are accepted.
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) return "a control character";
    if (c == '\\') return "a backslash";
    if (c == '?' || c == '#') return "a query or fragment";
  }
  return {};
}

}  // namespace

std::string ImageCacheFolder(std::string_view dataFolder) { return std::string(dataFolder) + "/image-cache"; }

std::optional<ImageCachePath> CachePathFor(std::string_view dataFolder, std::string_view url, std::string* why) {
  if (dataFolder.empty()) return Refuse(why, "no data folder");
  std::size_t slash = url.size() > 8 ? url.find('/', 8) : std::string_view::npos;
  if (slash == std::string_view::npos) return Refuse(why, "the address has no path");
  std::string_view path = url.substr(slash);
  if (path.size() > kMaxPath) return Refuse(why, "the path is longer than 1024 bytes");
  std::string_view rest = path.substr(1);
  while (true) {
    std::size_t next = rest.find('/');
    std::string fault = SegmentFault(rest.substr(0, next));
    if (!fault.empty()) return Refuse(why, "the path holds " + fault);
    // The test comes after the segment check so that the last segment is checked too; a trailing
    // '/' leaves an empty last segment, which is refused.
    if (next == std::string_view::npos) break;
    rest = rest.substr(next + 1);
  }

  // A second, independent check: the normalised file lies strictly inside the cache folder.
  namespace fs = std::filesystem;
  fs::path folder = fs::path(ImageCacheFolder(dataFolder)).lexically_normal();
  // The leading '/' is dropped because joining an absolute path would replace `folder` instead of
  // extending it.
  fs::path file = (folder / fs::path(std::string(path.substr(1)))).lexically_normal();
  fs::path inside = file.lexically_relative(folder);
  if (inside.empty() || inside.is_absolute() || *inside.begin() == "..") {
    return Refuse(why, "the path leaves the cache folder");
  }
  ImageCachePath out;
  // `path` still starts with '/', so "/data" and "/a.png" give "/data/image-cache/a.png", and the
  // rfind below finds a slash.
  out.localUrl = ImageCacheFolder(dataFolder) + std::string(path);
  out.localDir = out.localUrl.substr(0, out.localUrl.rfind('/'));
  return out;
}

}  // namespace ludo
