// FontFiles: where the renderer's two faces, regular and bold, are read from.
//
// By default DejaVu Sans from fonts-dejavu-core. LUDO_FONT names another regular face; LUDO_FONT_BOLD
// another bold one. When only LUDO_FONT is set, bold text uses that face emboldened by FreeType.
#pragma once

#include <string>

namespace ludo {

struct FontFiles {
  std::string regular;
  std::string bold;
  bool synthesize_bold = false;  // `bold` is the regular face; embolden it when rendering
};

inline constexpr const char* kDefaultRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Fills `out` from the environment and the defaults. Returns false with `error` naming the missing
// file and how to provide one when either face cannot be read.
bool LocateFontFiles(FontFiles* out, std::string* error);

}  // namespace ludo
