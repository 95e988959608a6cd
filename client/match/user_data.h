// UserData: the session record of the process. Screens write its fields and later screens read them;
// it outlives every scene and nothing ever clears it (logging out or leaving a match keeps every
// value). Main thread only, no accessors, no persistence.
//
// `secretKey` starts empty: the program copies the shared API secret from the client's settings into
// it at start (there is no built-in value).
#pragma once

#include <optional>
#include <string>

#include "client/match/token_color.h"
#include "client/match/total_player.h"

namespace ludo {

struct UserData {
  static inline std::optional<std::string> userId;     // the internal id returned by sign-up; none at start
  static inline std::string username;                  // the login id; the name on the member's own seat
  static inline double amount = 0;                     // wallet amount returned by sign-up
  static inline int avatar = 0;
  static inline std::string userType;
  static inline TokenColor tokenColor = TokenColor::RED;      // the colour the member plays
  static inline TotalPlayer totalPlayer = TotalPlayer::TWO;   // the table size chosen
  static inline std::optional<std::string> roomToJoin;
  static inline bool isLocal = false;     // the next match is pass-and-play on this device
  static inline bool isCom = false;       // the other seats of the next match are computer seats
  static inline bool fromOnline = false;  // the next computer match is a bot table offered by the game server
  static inline std::string secretKey;    // the shared API secret, filled from the settings at start
};

}  // namespace ludo
