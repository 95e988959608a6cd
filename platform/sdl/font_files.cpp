/*
 * Picks the two font files from environment variables or built-in paths, then tries to open each
 * one. The caller's struct is written only when both can be read.
 */
#include "platform/sdl/font_files.h"

#include <cstdlib>
#include <fstream>

namespace ludo {
namespace {

bool Readable(const std::string& path) { return std::ifstream(path, std::ios::binary).good(); }

// An unset variable and one set to nothing both come back empty, so callers treat them alike.
std::string FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? std::string(value) : std::string();
}

}  // namespace

bool LocateFontFiles(FontFiles* out, std::string* error) {
  FontFiles files;
  std::string regular = FromEnv("LUDO_FONT");
  std::string bold = FromEnv("LUDO_FONT_BOLD");
  files.regular = regular.empty() ? kDefaultRegularFont : regular;
  if (!bold.empty()) {
    files.bold = bold;
  } else if (!regular.empty()) {
    // With only LUDO_FONT=/a.ttf, both paths are /a.ttf and FontCache adds the bold style.
    files.bold = regular;
    files.synthesize_bold = true;
  } else {
    files.bold = kDefaultBoldFont;
  }
  for (const std::string* path : {&files.regular, &files.bold}) {
    if (Readable(*path)) continue;
    if (error != nullptr) {
      *error = "font file not readable: " + *path +
               " (install fonts-dejavu-core, or set LUDO_FONT / LUDO_FONT_BOLD to a .ttf file)";
    }
    return false;
  }
  *out = std::move(files);
  return true;
}

}  // namespace ludo
