// OnlineTable: one table of the Ludo zone as the server keeps it, from the first member queued to
// the finishing order. It decides who may do what (throw, move, end the turn), when a turn passes,
// who has left and who has won, and judges every move with the rules library. It knows nothing of
// connections, rooms, clocks or the wire: the extension tells it what happened (a join, a request,
// a turn clock that ran out) and sends what it asks for, read from `TakeNotices`.
//
// Phases: kForming (seats free: members are queued), kGathering (every seat dealt, waiting for the
// members to join the room), kSeeding (the commitment to the server seed is out; waiting for the
// members' own seeds), kPlaying, kOver (the finishing order is final).
//
// Dice: every throw value comes from the table's ThrowSource, made when play begins from the server
// seed and the members' seeds; on the server that is FairThrows, the derivation of
// common/fair_dice.h, so no value is the server's choice. The seed is revealed once the table is over.
//
// Seats: the k-th member queued (0-based) plays the board colour k at four seats (RED, BLUE, GREEN,
// YELLOW by TokenColor number); at two seats the first plays RED and the second the colour facing
// it. The turn goes round in the board's turn order.
//
// Nothing here throws on bad input: a request that is not allowed returns false (or 0) and changes
// nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/fair_dice.h"
#include "rules/dice.h"
#include "rules/table.h"

namespace ludo::online {

enum class TablePhase { kForming, kGathering, kSeeding, kPlaying, kOver };

enum class MemberState {
  kDealt,     // seated, its device has not joined the room yet
  kPresent,   // in the room
  kAway,      // its connection was lost; it keeps the seat for a grace time
  kFinished,  // all four tokens home
  kLeft,      // left the table: a loss
};

struct TableMember {
  std::string name;
  int colour = -1;   // board seat (TokenColor number)
  MemberState state = MemberState::kDealt;
  int missed = 0;    // turns in a row that ended without a throw
};

// What the table asks the extension to send, and what it writes to the table's record.
struct Notice {
  enum class Kind {
    kInfo,    // the member list changed: send each member (or `to` alone) its "Info"
    kTurn,    // "TurnStatus" for `member`, to everyone (or `to` alone); a new turn clock when to all
    kDice,    // "DiceNumber": `member` threw `value`
    kWinner,  // the table is over: "winner" with FinishingOrder(), then the reveal
    kFairDice,  // "FairDice" with commitment() to everyone; the members' seeds are awaited
    kTableState,  // "TableState" to `to`: the members and where their tokens stand (a member back)
    // For the record only:
    kMove,      // `member` moved its token `token` from step `from` to step `to` by `value`
    kCapture,   // `member`'s token `token` at step `from` was sent to its base by `by`
    kTimeOut,   // the turn clock of `member`'s turn ran out
    kLeave,     // `member` left the table
    kAway,      // `member`'s connection was lost; it keeps its seat for the grace time
    kBack,      // `member` is back in the room after a lost connection
  };
  Kind kind;
  std::string member;
  int value = 0;
  std::string to;  // "" for every member at the table
  int token = -1;
  int from = 0;
  int step = 0;    // kMove: the step the token reached
  std::string by;  // kCapture: the member whose move captured
};

// Where a playing table's throw values come from.
class ThrowSource {
 public:
  virtual ~ThrowSource() = default;
  // A "TurnStatus" is given to `member` (again, for an extra throw of the same turn).
  virtual void StartTurn(const std::string& member) = 0;
  // The value (1..6) of the table's next throw.
  virtual int Next() = 0;
  // How many throws have been made: the number n of the next one.
  virtual std::uint64_t Made() const = 0;
  // Sixes of the six-face draw so far in the running turn, at most 3 (3: the third-six rule holds
  // for the rest of the turn).
  virtual int TurnSixes() const = 0;
};
using ThrowSourceFactory =
    std::function<std::unique_ptr<ThrowSource>(const fair::Seed& server_seed, std::vector<fair::MemberSeed> seeds)>;
// The server's source: fair::TableDice over the seeds.
ThrowSourceFactory FairThrows();

class OnlineTable {
 public:
  // A forming table of `seats` (2 or 4) whose dice will come from `server_seed` and the members'
  // seeds through `throws`. `dice` (the server's random source, for the first turn) must outlive it.
  OnlineTable(std::string id, std::string pool, int seats, rules::Dice& dice, const fair::Seed& server_seed,
              ThrowSourceFactory throws = FairThrows());

  const std::string& id() const { return id_; }
  const std::string& pool() const { return pool_; }
  int seats() const { return seats_; }
  TablePhase phase() const { return phase_; }

  // ---- forming and presence ----
  // Queues `name` at a free seat. False when the table is not forming or already holds the name.
  // The table turns to kGathering when the last seat is taken.
  bool Seat(const std::string& name);
  // A forming table forgets a member that stopped waiting. False when not forming or not seated.
  bool Unseat(const std::string& name);
  // The member's device is in the room (first time, or back after a lost connection). Sends it
  // "Info" (everyone, on a first join) and, during play, the current turn; starts the game once every
  // member still seated is present.
  void Joined(const std::string& name);
  // The member's connection was lost: it keeps its seat (the caller gives it a grace time).
  void Away(const std::string& name);
  // The member leaves the table for good (left the room, logged out, missed three turns, grace time
  // over, never came): a loss. The others play on; the last one playing wins.
  void Leave(const std::string& name);
  // The time for the dealt members to join ran out: those that never came leave.
  void GatherOver();

  // ---- the members' seeds ----
  // `name` sends its own seed. Taken once per member, while seeding, when at most
  // fair::kMaxMemberSeedBytes long; play begins once every member still playing has sent one.
  // False (ignored) otherwise.
  bool ClientSeed(const std::string& name, const std::string& seed);
  // The wait for seeds is over: the missing ones count as empty and play begins.
  void SeedsOver();
  // Lowercase hex of the SHA-256 of the server seed (known from the start).
  const std::string& commitment() const { return commitment_; }
  // Once over: the server seed in lowercase hex and every member's "name=seed" as used (members
  // sorted by name); empty before.
  std::string RevealedServerSeed() const;
  std::vector<std::string> RevealedSeeds() const;

  // ---- play ----
  // A throw by `name`: the value (1..6) when it holds the turn and has not thrown yet; 0 otherwise.
  int Throw(const std::string& name);
  // A move by `name` of its token `token` (0..3), announced for the seat `seat_name`. True (and
  // played on the board) when `name` holds the turn, `seat_name` is its own, its throw is waiting to
  // be played and the token can move by it; false otherwise.
  bool Move(const std::string& name, const std::string& seat_name, int token);
  // The turn's member ended its turn ("turnOver"/"RestartTurn"): the next turn is dealt from the
  // board. False (ignored) when `name` does not hold the turn or has not thrown yet.
  bool EndTurn(const std::string& name);
  // The turn clock of turn `serial` ran out. Ignored when that turn is over already.
  void TurnTimedOut(std::uint64_t serial);

  // ---- reading ----
  const std::vector<TableMember>& members() const { return members_; }
  const TableMember* Find(const std::string& name) const;
  // The member holding the turn ("" when not playing).
  std::string TurnMember() const;
  // Grows by one with every new turn.
  std::uint64_t turn_serial() const { return serial_; }
  // Where the dice stand, for a device that comes back ("TableState"): the number of the next throw
  // and the sixes of the running turn so far (at most 3). Both 0 before play.
  std::uint64_t throws_made() const { return throws_ ? throws_->Made() : 0; }
  int turn_sixes() const { return throws_ ? throws_->TurnSixes() : 0; }
  // The names and seat indexes that "Info" gives to `recipient`: the members that have not left, in
  // queue order. Four seats: queue position + 1 for everyone. Two seats: the recipient 1, the other 2.
  void InfoFor(const std::string& recipient, std::vector<std::string>* names, std::vector<int>* indexes) const;
  // Once over: the members that finished in their order, then the last one playing, then those that
  // left, the last to leave first.
  const std::vector<std::string>& FinishingOrder() const { return order_; }
  // Whether `name` finished at place `place` on the board (a device's claim checked).
  bool FinishedAt(const std::string& name, int place) const;
  // Where the board's token stands (tests and logs).
  const rules::Table& board() const { return board_; }

  std::vector<Notice> TakeNotices();

 private:
  TableMember* FindMutable(const std::string& name);
  TableMember* MemberOfColour(int colour);
  bool InPlay(const TableMember& m) const;
  int PlayingCount() const;
  void Start();
  void BeginPlay();
  void TurnGiven(const std::string& member);
  // Deals the next turn: the same seat after a move that throws again, else the next one in play.
  void NextTurn();
  void GiveTurn(int colour);
  // Ends the game when one member (or none) is still playing.
  bool MaybeFinish();
  void Finish();

  std::string id_;
  std::string pool_;
  int seats_;
  rules::Dice& dice_;
  fair::Seed server_seed_;
  std::string commitment_;
  ThrowSourceFactory make_throws_;
  std::unique_ptr<ThrowSource> throws_;
  std::vector<fair::MemberSeed> seeds_;  // as sent, in the order they came
  TablePhase phase_ = TablePhase::kForming;
  std::vector<TableMember> members_;  // in queue order
  std::vector<std::string> departed_;  // in the order they left
  std::vector<std::string> order_;
  rules::Table board_;
  std::uint64_t serial_ = 0;
  bool thrown_ = false;   // the turn's member has thrown in this turn
  bool moved_ = false;    // ... and played that throw
  bool again_ = false;    // ... and the move lets it throw again
  std::vector<Notice> notices_;
};

// The board colour of the member queued at `position` (0-based) of a table of `seats`.
int ColourOfPosition(int seats, int position);

}  // namespace ludo::online
