/*
 * Runs a table as a state machine: calls that report events change the phase, the members and the
 * board, and queue notices for the caller to collect. Full seating opens the gathering, joins lead
 * to seeding, and the last awaited seed or the end of the wait begins play. From then on throws,
 * moves and turn ends alternate, with `thrown_`, `moved_` and `again_` saying what is allowed and
 * `serial_` telling a stale clock from a current one. Departures and finishes both go through
 * MaybeFinish, which closes the table once at most one member is in play.
 */
#include "server/game/ludo/online_table.h"

#include <algorithm>

#include "rules/board.h"

namespace ludo::online {

// With two seats, position 1 gets rules::Opposite(0) rather than colour 1; with four, position and
// colour are the same number.
int ColourOfPosition(int seats, int position) {
  if (seats == 2) return position == 0 ? 0 : rules::Opposite(0);
  return position;
}

namespace {

// Adapts fair::TableDice to the ThrowSource interface; the dice object holds all the state,
// including the count of sixes.
class FairThrowSource final : public ThrowSource {
 public:
  FairThrowSource(const fair::Seed& seed, std::vector<fair::MemberSeed> seeds) : dice_(seed, std::move(seeds)) {}
  void StartTurn(const std::string& member) override { dice_.StartTurn(member); }
  int Next() override { return dice_.Throw(); }
  std::uint64_t Made() const override { return dice_.throws(); }
  int TurnSixes() const override { return dice_.turn_sixes(); }

 private:
  fair::TableDice dice_;
};

}  // namespace

ThrowSourceFactory FairThrows() {
  return [](const fair::Seed& seed, std::vector<fair::MemberSeed> seeds) -> std::unique_ptr<ThrowSource> {
    return std::make_unique<FairThrowSource>(seed, std::move(seeds));
  };
}

// The commitment is computed here, before any member's seed can arrive. The board has no seats
// until BeginPlay replaces it.
OnlineTable::OnlineTable(std::string id, std::string pool, int seats, rules::Dice& dice, const fair::Seed& server_seed,
                         ThrowSourceFactory throws)
    : id_(std::move(id)),
      pool_(std::move(pool)),
      seats_(seats),
      dice_(dice),
      server_seed_(server_seed),
      commitment_(fair::Commitment(server_seed)),
      make_throws_(std::move(throws)),
      board_(std::span<const int>{}) {}

// The pointer aims into `members_`, so adding or erasing a member invalidates it; both happen only
// while the table is forming.
TableMember* OnlineTable::FindMutable(const std::string& name) {
  for (TableMember& m : members_) {
    if (m.name == name) return &m;
  }
  return nullptr;
}

const TableMember* OnlineTable::Find(const std::string& name) const {
  return const_cast<OnlineTable*>(this)->FindMutable(name);
}

// Colours are all -1 until the last seat is taken, so this lookup has meaning only from gathering
// on.
TableMember* OnlineTable::MemberOfColour(int colour) {
  for (TableMember& m : members_) {
    if (m.colour == colour) return &m;
  }
  return nullptr;
}

// An away member still counts as playing: it keeps its turn, and the table does not finish because
// of a lost connection.
bool OnlineTable::InPlay(const TableMember& m) const {
  return m.state == MemberState::kDealt || m.state == MemberState::kPresent || m.state == MemberState::kAway;
}

int OnlineTable::PlayingCount() const {
  return static_cast<int>(std::count_if(members_.begin(), members_.end(), [this](const TableMember& m) { return InPlay(m); }));
}

bool OnlineTable::Seat(const std::string& name) {
  if (phase_ != TablePhase::kForming || name.empty() || FindMutable(name)) return false;
  members_.push_back(TableMember{name, -1, MemberState::kDealt, 0});
  if (static_cast<int>(members_.size()) == seats_) {
    // Colours wait until the table is full because Unseat can still shift the positions before
    // that. Four members get 0, 1, 2 and 3 in queue order.
    for (std::size_t i = 0; i < members_.size(); ++i) members_[i].colour = ColourOfPosition(seats_, static_cast<int>(i));
    phase_ = TablePhase::kGathering;
    // Members already in the room count as present at once.
    if (std::all_of(members_.begin(), members_.end(), [](const TableMember& m) { return m.state == MemberState::kPresent; })) {
      Start();
    }
  }
  return true;
}

bool OnlineTable::Unseat(const std::string& name) {
  if (phase_ != TablePhase::kForming) return false;
  auto it = std::find_if(members_.begin(), members_.end(), [&](const TableMember& m) { return m.name == name; });
  if (it == members_.end()) return false;
  members_.erase(it);
  notices_.push_back({Notice::Kind::kInfo, {}, 0, {}});
  return true;
}

// The state found decides what is sent: a returning member or a watcher gets notices addressed to
// it alone, while a first join is told to everyone.
void OnlineTable::Joined(const std::string& name) {
  TableMember* m = FindMutable(name);
  if (!m || phase_ == TablePhase::kOver) return;
  if (m->state == MemberState::kAway) {
    m->state = MemberState::kPresent;
    notices_.push_back({Notice::Kind::kBack, name, 0, {}});
    notices_.push_back({Notice::Kind::kInfo, {}, 0, name});
    if (phase_ == TablePhase::kSeeding) notices_.push_back({Notice::Kind::kFairDice, {}, 0, name});
    if (phase_ == TablePhase::kPlaying) notices_.push_back({Notice::Kind::kTableState, {}, 0, name});
    // Naming the recipient in `to` repeats the current turn for that member without starting a new
    // clock for it.
    if (phase_ == TablePhase::kPlaying) notices_.push_back({Notice::Kind::kTurn, TurnMember(), 0, name});
    return;
  }
  if (m->state != MemberState::kDealt) {  // finished or left: it may watch; it hears the table as it is
    notices_.push_back({Notice::Kind::kInfo, {}, 0, name});
    if (phase_ == TablePhase::kSeeding) notices_.push_back({Notice::Kind::kFairDice, {}, 0, name});
    if (phase_ == TablePhase::kPlaying) notices_.push_back({Notice::Kind::kTurn, TurnMember(), 0, name});
    return;
  }
  m->state = MemberState::kPresent;
  notices_.push_back({Notice::Kind::kInfo, {}, 0, {}});
  // The test looks for members still dealt, not for everyone present, so a member that joined and
  // then lost its connection does not hold up the start.
  if (phase_ == TablePhase::kGathering &&
      std::none_of(members_.begin(), members_.end(), [](const TableMember& x) { return x.state == MemberState::kDealt; })) {
    Start();
  }
}

void OnlineTable::Away(const std::string& name) {
  TableMember* m = FindMutable(name);
  // Finished and left members keep their state; marking one away would make InPlay count it as
  // playing again.
  if (m && (m->state == MemberState::kPresent || m->state == MemberState::kDealt) && phase_ != TablePhase::kOver) {
    m->state = MemberState::kAway;
    if (phase_ != TablePhase::kForming) notices_.push_back({Notice::Kind::kAway, name, 0, {}});
  }
}

// A member that has finished is not in play, so leaving afterwards changes nothing and its place
// stands.
void OnlineTable::Leave(const std::string& name) {
  TableMember* m = FindMutable(name);
  if (!m || !InPlay(*m) || phase_ == TablePhase::kOver) return;
  if (phase_ == TablePhase::kForming) {
    Unseat(name);
    return;
  }
  // Noted before anything changes, because the turn has to be passed on at the end if the leaver
  // held it.
  bool had_turn = phase_ == TablePhase::kPlaying && board_.turnSeat() == m->colour;
  m->state = MemberState::kLeft;
  notices_.push_back({Notice::Kind::kLeave, name, 0, {}});
  departed_.push_back(name);
  if (phase_ == TablePhase::kPlaying) {
    // Its tokens go back to base, so none stays on the track for the others to meet.
    for (int token = 0; token < rules::kTokens; ++token) board_.SetStep(m->colour, token, rules::kBase);
  }
  notices_.push_back({Notice::Kind::kInfo, {}, 0, {}});
  // Comes before any turn is passed: if the departure ended the game, no further turn may be
  // dealt.
  if (MaybeFinish()) return;
  if (phase_ == TablePhase::kGathering) {
    // The leaver may have been the last one the others were waiting for.
    if (std::none_of(members_.begin(), members_.end(), [](const TableMember& x) { return x.state == MemberState::kDealt; })) {
      Start();
    }
    return;
  }
  if (phase_ == TablePhase::kSeeding) {
    ClientSeed({}, {});  // the seeds still awaited may all be in now
    return;
  }
  if (had_turn) {
    again_ = false;  // its extra throw leaves with it
    NextTurn();
  }
}

// Both members that never joined and those whose connection is down at this moment are removed,
// each through Leave, so the usual notices and finish check apply.
void OnlineTable::GatherOver() {
  if (phase_ != TablePhase::kGathering) return;
  std::vector<std::string> missing;
  for (const TableMember& m : members_) {
    if (m.state == MemberState::kDealt || m.state == MemberState::kAway) missing.push_back(m.name);
  }
  for (const std::string& name : missing) Leave(name);
}

void OnlineTable::Start() {
  phase_ = TablePhase::kSeeding;
  notices_.push_back({Notice::Kind::kFairDice, {}, 0, {}});
}

// An empty name records nothing and only repeats the check whether all seeds are in; Leave uses it
// that way, and the result is then false.
bool OnlineTable::ClientSeed(const std::string& name, const std::string& seed) {
  if (phase_ != TablePhase::kSeeding) return false;
  bool taken = false;
  if (!name.empty()) {
    const TableMember* m = Find(name);
    // A repeat is recognised by the stored entry, not by its text, so an empty seed also counts as
    // sent.
    bool sent = std::any_of(seeds_.begin(), seeds_.end(), [&](const fair::MemberSeed& s) { return s.name == name; });
    if (!m || !InPlay(*m) || sent || seed.size() > fair::kMaxMemberSeedBytes) return false;
    seeds_.push_back({name, seed});
    taken = true;
  }
  // Away members are waited for too; SeedsOver is what ends the wait if they stay silent.
  bool all_in = std::all_of(members_.begin(), members_.end(), [this](const TableMember& m) {
    return !InPlay(m) ||
           std::any_of(seeds_.begin(), seeds_.end(), [&](const fair::MemberSeed& s) { return s.name == m.name; });
  });
  if (all_in) BeginPlay();
  return taken;
}

void OnlineTable::SeedsOver() {
  if (phase_ == TablePhase::kSeeding) BeginPlay();
}

std::string OnlineTable::RevealedServerSeed() const {
  // The throws derive from this seed and the members' seeds, so giving it out during play would
  // let coming throws be worked out.
  if (phase_ != TablePhase::kOver) return {};
  return fair::ToHex(server_seed_.data(), server_seed_.size());
}

std::vector<std::string> OnlineTable::RevealedSeeds() const {
  std::vector<std::string> out;
  if (phase_ != TablePhase::kOver) return out;
  for (const TableMember& m : members_) {
    std::string seed;
    for (const fair::MemberSeed& s : seeds_) {
      if (s.name == m.name) seed = s.seed;
    }
    out.push_back(m.name + "=" + seed);
  }
  // Compares only the part before "=". Whole strings would put "a1=..." before "a=...", since "1"
  // sorts below "="; by name, "a" comes first.
  std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
    return a.substr(0, a.find('=')) < b.substr(0, b.find('='));
  });
  return out;
}

// The source hears of the turn before the notice is queued, for a new turn and for an extra throw
// alike.
void OnlineTable::TurnGiven(const std::string& member) {
  if (throws_) throws_->StartTurn(member);
  notices_.push_back({Notice::Kind::kTurn, member, 0, {}});
}

void OnlineTable::BeginPlay() {
  // Every member of the table counts, one that left included (with the seed it sent, if any).
  std::vector<fair::MemberSeed> used;
  // The seeds are passed on in queue order, not in the order they arrived, and a member that sent
  // none gets an empty one.
  for (const TableMember& m : members_) {
    fair::MemberSeed entry{m.name, {}};
    for (const fair::MemberSeed& s : seeds_) {
      if (s.name == m.name) entry.seed = s.seed;
    }
    used.push_back(std::move(entry));
  }
  throws_ = make_throws_(server_seed_, std::move(used));
  std::vector<int> order = rules::Table::StandardSeats(seats_, 0);
  int first = dice_.Draw(0, static_cast<int>(order.size()));
  board_ = rules::Table(order, first);
  // Must be set before a turn is given, since TurnMember returns an empty name in any other phase.
  phase_ = TablePhase::kPlaying;
  // Seats whose members left before the start take no part.
  for (const TableMember& m : members_) {
    if (!InPlay(m)) {
      for (int token = 0; token < rules::kTokens; ++token) board_.SetStep(m.colour, token, rules::kBase);
    }
  }
  if (MaybeFinish()) return;
  const TableMember* holder = MemberOfColour(board_.turnSeat());
  // The drawn seat may belong to a member that left during gathering or seeding; NextTurn then
  // looks for the first seat after it that is still in play.
  if (!holder || !InPlay(*holder)) {
    again_ = false;
    moved_ = false;
    NextTurn();
    return;
  }
  GiveTurn(board_.turnSeat());
}

std::string OnlineTable::TurnMember() const {
  if (phase_ != TablePhase::kPlaying) return {};
  const TableMember* m = const_cast<OnlineTable*>(this)->MemberOfColour(board_.turnSeat());
  return m ? m->name : std::string();
}

// Raising the serial makes the clock of the previous turn stale, and clearing the flags opens the
// turn for a throw.
void OnlineTable::GiveTurn(int colour) {
  if (board_.turnSeat() != colour) board_.SetTurn(colour);
  thrown_ = moved_ = again_ = false;
  ++serial_;
  TurnGiven(TurnMember());
}

void OnlineTable::NextTurn() {
  int current = board_.turnSeat();
  const TableMember* holder = MemberOfColour(current);
  // An extra throw needs a move that was really played: a member that throws and then ends its
  // turn without moving passes the turn on.
  if (moved_ && again_ && holder && InPlay(*holder)) {
    // The board keeps the turn (and its sixes) with the seat: a new throw of the same turn.
    thrown_ = moved_ = again_ = false;
    ++serial_;
    TurnGiven(holder->name);
    return;
  }
  // The next seat in the board's turn order whose member still plays.
  int count = board_.seatCount();
  int at = 0;
  for (int i = 0; i < count; ++i) {
    if (board_.SeatInTurnOrder(i) == current) at = i;
  }
  board_.EndTurn();
  // Starts at the seat after the current one and wraps round: with four seats and `at` 3, the
  // steps try 0, 1, 2 and then 3 itself, so the same seat comes up again only when no other is in
  // play.
  for (int step = 1; step <= count; ++step) {
    int colour = board_.SeatInTurnOrder((at + step) % count);
    const TableMember* m = MemberOfColour(colour);
    if (m && InPlay(*m)) {
      GiveTurn(colour);
      return;
    }
  }
}

bool OnlineTable::MaybeFinish() {
  if (phase_ == TablePhase::kOver) return true;
  // Without the forming test, a table with its first member queued would count one in play and
  // finish at once.
  if (phase_ == TablePhase::kForming || PlayingCount() > 1) return false;
  Finish();
  return true;
}

// Builds the order in three parts. If A finishes, then B leaves, then C leaves with D still
// playing, `departed_` holds B, C and the result is A, D, C, B.
void OnlineTable::Finish() {
  phase_ = TablePhase::kOver;
  order_.clear();
  for (int colour : board_.FinishingOrder()) {
    if (const TableMember* m = MemberOfColour(colour)) order_.push_back(m->name);
  }
  // Members that finished before the board started counting cannot exist; the rest by state.
  for (const TableMember& m : members_) {
    if (InPlay(m)) order_.push_back(m.name);
  }
  for (auto it = departed_.rbegin(); it != departed_.rend(); ++it) order_.push_back(*it);
  notices_.push_back({Notice::Kind::kWinner, {}, 0, {}});
}

int OnlineTable::Throw(const std::string& name) {
  if (phase_ != TablePhase::kPlaying || thrown_ || name.empty() || TurnMember() != name) return 0;
  // The fair value is played as the face: its own third-six rule keeps the board from ever counting
  // a third six, so the board plays exactly the derived value.
  int value = board_.Roll(throws_->Next(), dice_);
  // A refused roll leaves `thrown_` false, so the turn still waits for its throw.
  if (value == 0) return 0;
  thrown_ = true;
  // Any throw clears the count, so only three missed turns in a row remove a member.
  FindMutable(name)->missed = 0;
  notices_.push_back({Notice::Kind::kDice, name, value, {}});
  return value;
}

bool OnlineTable::Move(const std::string& name, const std::string& seat_name, int token) {
  if (phase_ != TablePhase::kPlaying || !thrown_ || moved_ || name.empty() || TurnMember() != name ||
      seat_name != name || token < 0 || token >= rules::kTokens) {
    return false;
  }
  TableMember* m = FindMutable(name);
  // The token range was checked above, before the number reaches the board.
  if (!board_.IsLegal(m->colour, token)) return false;
  rules::MoveResult result = board_.Move(m->colour, token);
  if (!result.legal) return false;
  Notice moved{Notice::Kind::kMove, name, result.roll, {}};
  moved.token = token;
  moved.from = result.fromStep;
  moved.step = result.toStep;
  notices_.push_back(moved);
  for (const rules::CapturedToken& c : result.Captured()) {
    const TableMember* owner = MemberOfColour(c.seat);
    Notice captured{Notice::Kind::kCapture, owner ? owner->name : std::string(), 0, {}};
    captured.token = c.token;
    captured.from = c.fromStep;
    captured.by = name;
    notices_.push_back(captured);
  }
  // Blocks a second move with the same throw until the next turn clears the flag.
  moved_ = true;
  again_ = result.throwsAgain;
  if (result.seatFinished) {
    m->state = MemberState::kFinished;
    // A member with all its tokens home has nothing left to move, so an extra throw earned by that
    // last move is dropped.
    again_ = false;
    notices_.push_back({Notice::Kind::kInfo, {}, 0, {}});
    MaybeFinish();
  }
  return true;
}

bool OnlineTable::EndTurn(const std::string& name) {
  // A move is not required, so a member whose throw fits no token can still pass the turn on.
  if (phase_ != TablePhase::kPlaying || !thrown_ || name.empty() || TurnMember() != name) return false;
  NextTurn();
  return true;
}

void OnlineTable::TurnTimedOut(std::uint64_t serial) {
  // A clock set for turn 7 does nothing once turn 8 has been dealt, even if the same member holds
  // both.
  if (phase_ != TablePhase::kPlaying || serial != serial_) return;
  TableMember* m = MemberOfColour(board_.turnSeat());
  if (m) notices_.push_back({Notice::Kind::kTimeOut, m->name, 0, {}});
  // The count rises only when no throw was made. On the third miss Leave passes the turn or ends
  // the game itself, so NextTurn must not run again here.
  if (m && !thrown_ && ++m->missed >= 3) {
    Leave(m->name);
    return;
  }
  NextTurn();
}

void OnlineTable::InfoFor(const std::string& recipient, std::vector<std::string>* names,
                          std::vector<int>* indexes) const {
  names->clear();
  indexes->clear();
  for (std::size_t i = 0; i < members_.size(); ++i) {
    const TableMember& m = members_[i];
    if (m.state == MemberState::kLeft) continue;
    names->push_back(m.name);
    // With four seats the index keeps its gap: if the second member left, the others are still 1,
    // 3 and 4.
    if (seats_ == 2) indexes->push_back(m.name == recipient ? 1 : 2);
    else indexes->push_back(static_cast<int>(i) + 1);
  }
}

bool OnlineTable::FinishedAt(const std::string& name, int place) const {
  const TableMember* m = Find(name);
  return m && m->state == MemberState::kFinished && board_.PlaceOf(m->colour) == place;
}

std::vector<Notice> OnlineTable::TakeNotices() {
  std::vector<Notice> out;
  // Swapping empties the queue, so each notice is handed out once, in the order it was raised.
  out.swap(notices_);
  return out;
}

}  // namespace ludo::online
