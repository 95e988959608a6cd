// The keys of the match's sound effects, played through AudioPlayer::PlaySFX.
#pragma once

namespace ludo::SoundKeys {

inline constexpr const char* kDiceMove = "diceMove";  // a seat's dice is pressed on its turn
inline constexpr const char* kMove = "move";          // every step of a token walk
inline constexpr const char* kSafe = "safe";          // a walk ends on a safe square
inline constexpr const char* kCut = "cut";            // every step of a captured token back to base
inline constexpr const char* kWin = "win";            // the match's end is declared

}  // namespace ludo::SoundKeys
