// Tokens: one playing token of a seat.
//
// A token keeps two lists over its seat's path P (entry square P[0] to the last home square P[N-1]):
// `wayPoints`, the squares still ahead (element 0 is the next one), and `reversePoints`, the squares
// walked, oldest first, starting with its base slot. Whenever the token stands still,
// reversePoints followed by wayPoints, without the base slot, is exactly P, and the token stands on
// the last element of reversePoints. The seat fills and moves the lists (player.h); the token owns
// the highlight rule, its click and its reset after a capture.
//
// The online token derives from this class and overrides the two virtual operations, declared here
// in their slot order: OnUserVariableUpdated, OnTokenClick.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/util/interpolate.h"
#include "engine/component.h"
#include "engine/event.h"

namespace ludo {

class Button;
class GameObject;
class Player;
class Transform;
class Waypoint;
struct RealtimeUser;

class Tokens : public Component {
 public:
  bool home = false;             // finished: its path ran empty on arrival; a capture never clears it
  int tokenValue = 0;            // the token's number within its seat
  bool isSafe = false;           // the square it stands on is safe
  bool isOpen = false;           // it has left its base
  bool canPlay = false;          // it may be moved with the current roll
  int currentIndex = 0;          // squares advanced since it entered the board
  Button* tokenButton = nullptr;
  Transform* startPoition = nullptr;  // its slot in the base
  Transform* tokenParent = nullptr;   // the object it hung under when enabled (its base slot)
  int currentWaypointNum = -1;        // `place` of the square it stands on; -1 in its base
  GameObject* tokenIndicator = nullptr;  // the highlight shown while it can be moved
  Player* player = nullptr;
  std::vector<Waypoint*> wayPoints;        // the squares still ahead
  std::vector<Transform*> reversePoints;   // the base slot, then every square walked
  std::optional<Interpolate::Position> posAnim;  // the last move animation started; only held
  bool moving = false;  // a walk or a walk back is showing it: a square's token spreading leaves it be

  // Slot 1: another device changed its user variables. Does nothing on this device's token.
  virtual void OnUserVariableUpdated(const RealtimeUser& user_, const std::vector<std::string>& userVariable);
  // Slot 2: the token's button. Without `canPlay` nothing happens; otherwise the seat hides every
  // highlight, locks its token buttons and moves (or brings in) this token by the current roll.
  virtual void OnTokenClick();

  // The same move without the checks: when `tokenId` is this token's value the seat moves or brings
  // it in; any other number does nothing.
  void MoveotherToken(int tokenId);
  // The highlight rule (the same for both): a token the rules let move by `diceNum` (not home, and
  // the value does not pass the last square) shows its indicator, grows to 1.3 and may be played.
  void OnOpen(int diceNum);
  void OnPlayerble(int diceNum);
  // Indicator off, scale back to 1 (`canPlay` is the seat's to clear).
  void OnReset();
  // First half of a capture: clears isSafe and isOpen, tells `onCaptured` (the token still stands
  // on the square it was captured on) and returns the token's own walked list, which the controller
  // walks backwards to the base.
  std::vector<Transform*>& ResetPosition();
  // Every capture, local or replayed from another device, as it begins.
  static Event<Tokens&> onCaptured;
  // Second half of a capture: back in base with the whole path ahead, under the seat's base
  // object (world position kept); the seat recomputes whether it still has a token out.
  void ResetToken();
  void MakeInteractable(bool isInteractable);
  // The token's step on its seat's path, read from its walked list: -1 in base, 0 on the entry
  // square ... 56 on the last square.
  int step() const { return static_cast<int>(reversePoints.size()) - 2; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Highlight(int diceNum);
  void PlayMove();
  EventToken click_ = 0;
};

}  // namespace ludo
