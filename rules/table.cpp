#include "rules/table.h"

#include <bit>
#include <cstring>

namespace ludo::rules {
namespace {
std::size_t At(int i) { return static_cast<std::size_t>(i); }

// The first of four token steps equal to `step`, found without a branch per token: the four steps
// as the bytes of one word, a zero byte where a step matches. -1 when none matches.
int FirstTokenAt(const std::array<std::int8_t, kTokens>& steps, int step) {
  std::uint32_t word;
  std::memcpy(&word, steps.data(), sizeof word);
  const std::uint32_t x = word ^ (0x01010101u * static_cast<std::uint8_t>(step));
  const std::uint32_t zero = (x - 0x01010101u) & ~x & 0x80808080u;
  if (zero == 0) return -1;
  // The lowest flagged byte is always a true match (the trick only over-reports above a match);
  // bytes are in memory order, so this holds on little-endian machines, which we build for.
  return std::countr_zero(zero) / 8;
}
}  // namespace

Table::Table(std::span<const int> seats, int firstTurn) {
  for (auto& seat : steps_) seat.fill(kBase);
  if (seats.size() < 2 || seats.size() > static_cast<std::size_t>(kSeats)) return;
  unsigned seen = 0;
  for (int seat : seats) {
    if (!IsSeat(seat) || (seen >> seat) & 1u) return;
    seen |= 1u << seat;
  }
  if (firstTurn < 0 || firstTurn >= static_cast<int>(seats.size())) return;
  seatCount_ = static_cast<int>(seats.size());
  seated_ = static_cast<std::uint8_t>(seen);
  for (int i = 0; i < seatCount_; ++i) order_[At(i)] = seats[At(i)];
  turnIndex_ = firstTurn;
  turnSeat_ = order_[At(firstTurn)];
}

std::vector<int> Table::StandardSeats(int count, int colour) {
  if (count == kSeats) return {SeatAtCorner(0), SeatAtCorner(1), SeatAtCorner(2), SeatAtCorner(3)};
  if (!IsSeat(colour)) colour = 0;
  return {colour, Opposite(colour)};
}

int Table::OrderIndex(int seat) const {
  for (int i = 0; i < seatCount_; ++i) {
    if (order_[At(i)] == seat) return i;
  }
  return -1;
}

int Table::Step(int seat, int token) const {
  if (!IsSeated(seat) || token < 0 || token >= kTokens) return kBase;
  return RawStep(seat, token);
}

int Table::Place(int seat, int token) const { return rules::Place(seat, Step(seat, token)); }

int Table::HomeCount(int seat) const {
  if (!IsSeated(seat)) return 0;
  int count = 0;
  for (int token = 0; token < kTokens; ++token) count += RawStep(seat, token) == kHomeStep;
  return count;
}

bool Table::IsOpen(int seat) const {
  if (!IsSeated(seat)) return false;
  for (int token = 0; token < kTokens; ++token) {
    if (RawStep(seat, token) != kBase) return true;
  }
  return false;
}

int Table::PlaceOf(int seat) const {
  for (int i = 0; i < finishedCount_; ++i) {
    if (finished_[At(i)] == seat) return i + 1;
  }
  return 0;
}

int Table::NextTurnSeat() const {
  const int at = NextTurnIndex();
  return at < 0 ? -1 : order_[At(at)];
}

MoveResult Table::Move(int seat, int token) {
  MoveResult result;
  if (!IsLegal(seat, token)) return result;
  std::int8_t& step = steps_[At(seat)][At(token)];
  const int roll = roll_;
  const int from = step;
  const int to = from == kBase ? kEntryStep : from + roll;
  const int walked = from == kBase ? 1 : roll;
  step = static_cast<std::int8_t>(to);
  roll_ = 0;
  const int landing = rules::Place(seat, to);
  const bool onTrack = to <= kLastTrackStep;
  const bool safe = onTrack && IsSafeSquare(landing);

  // Every other seat is looked at whether or not the square can capture (the outcome decides no
  // branch until a token is actually found there, which is rare).
  int captured = 0;
  const bool canCapture = onTrack && !safe;
  for (int i = 0; i < seatCount_; ++i) {
    const int other = order_[At(i)];
    // The step of the other seat's path that is the landing square.
    int theirStep = landing - EntrySquare(other);
    theirStep += theirStep < 0 ? kTrackSquares : 0;
    const int t = FirstTokenAt(steps_[At(other)], theirStep);
    if ((t >= 0) & canCapture & (other != seat) & (theirStep <= kLastTrackStep)) {
      result.captured[At(captured++)] = {other, t, theirStep};
      steps_[At(other)][At(t)] = kBase;
    }
  }

  const bool finished = to == kHomeStep;
  bool seatFinished = false;
  if (finished && HomeCount(seat) == kTokens) {
    finished_[At(finishedCount_++)] = seat;
    finishedMask_ = static_cast<std::uint8_t>(finishedMask_ | (1u << seat));
    seatFinished = true;
    result.place = finishedCount_;
    gameOver_ = finishedCount_ >= seatCount_ - 1;
  }
  result.legal = true;
  result.seat = seat;
  result.token = token;
  result.roll = roll;
  result.fromStep = from;
  result.toStep = to;
  result.landingPlace = landing;
  result.landedSafe = safe;
  result.finished = finished;
  result.seatFinished = seatFinished;
  result.gameOver = gameOver_;
  result.throwsAgain = (!seatFinished) & ((roll == 6) | finished | (captured > 0));
  result.walkedCount = walked;
  result.capturedCount = captured;
  return result;
}

void Table::SetStep(int seat, int token, int step) {
  if (!IsSeated(seat) || token < 0 || token >= kTokens || step < kBase || step > kHomeStep) return;
  steps_[At(seat)][At(token)] = static_cast<std::int8_t>(step);
}

void Table::SetTurn(int seat, int sixes) {
  if (!IsSeated(seat)) return;
  turnSeat_ = seat;
  turnIndex_ = OrderIndex(seat);
  sixes_ = sixes;
  roll_ = 0;
}

}  // namespace ludo::rules
