// MatchFixture: the "Main" scene on a manual clock with a recording audio device, and small helpers
// to put tokens where a test needs them and to count the sounds played.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "client/match/game_controller.h"
#include "client/match/player.h"
#include "client/match/player_profile.h"
#include "client/match/tokens.h"
#include "client/match/user_data.h"
#include "engine/testing/test_runtime.h"
#include "platform/fake/fake_audio_device.h"
#include "platform/fake/memory_preferences.h"
#include "platform/services.h"

namespace ludo {

class MatchFixture : public ::testing::Test {
 protected:
  explicit MatchFixture(double frame_seconds = 1.0 / 60);
  ~MatchFixture() override;

  // Starts a match in "Main" with these choices (UserData), run up to its first turn.
  void StartTable(TotalPlayer total, TokenColor member, bool isCom, bool isLocal);
  void StartLocalFour() { StartTable(TotalPlayer::FOUR, TokenColor::RED, false, true); }

  // Seat `i` in board order (0 red, 1 green, 2 yellow, 3 blue).
  Player* Seat(int i) const { return controller->fourplayers[static_cast<std::size_t>(i)]; }
  // Gives the seat the turn, as the controller would.
  void GiveTurn(Player* seat);
  // Puts a token on the square `k` of its seat's path, as if it had walked there (on the board and
  // in the rules).
  void Put(Tokens* token, int k);
  // The seat's roll is `value`, as if the dice had shown it: the rules take it, then the panel.
  void Roll(Player* seat, int value);
  // Game seconds pass.
  void Wait(double seconds) { rt.Advance(seconds); }
  int Played(const std::string& key) const;
  void ClearSounds() { sounds_from_ = device.events().size(); }

  FakeAudioDevice device;
  MemoryPreferences prefs;
  Services previous;
  testing::TestRuntime rt;
  GameController* controller = nullptr;

 private:
  std::size_t sounds_from_ = 0;
};

}  // namespace ludo
