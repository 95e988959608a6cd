// The pixels per canvas unit the art is drawn at: 1 on the 720 x 1280 canvas of headless runs and
// screenshots, the window's real ratio in a window (set once at start, before the first scene is
// built), so pictures are neither blurred by enlarging nor wasted. Main thread only.
#pragma once

namespace ludo::art {

// Clamped to 0.25..6; a non-finite value keeps 1.
void SetPixelsPerUnit(float ratio);
float PixelsPerUnit();
// The pixel size of `units` canvas units at the current ratio, at least 1.
int Pixels(float units);

}  // namespace ludo::art
