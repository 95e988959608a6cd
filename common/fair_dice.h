// Dice that nobody can steer and everybody can check.
//
// At the start of a table the server draws a secret 32-byte seed and publishes only its commitment
// (the SHA-256 of the seed, lowercase hex). Each member adds a seed text of its own choosing. Every
// throw of the table is then derived from the server seed, all members' seeds and the throw's number,
// so the server cannot pick a value, and once the server seed is revealed at the end anyone can
// recompute every throw:
//
//   message = for each member, sorted by name in byte order: name "=" seed "\n"; then n in decimal
//   digest  = HMAC-SHA256(key = the 32 seed bytes, message)
//   face    = 1 + (b mod 6) for the first digest byte b below 252 (if none, the last byte)
//
// Within one turn (a run of turns given to the same member, its extra throws included) the sixes are
// counted; from the third one on, that throw and every later throw of the turn is instead
// 1 + (c mod 5) for the first digest byte c below 250 (if none, the last byte). Rejecting the top
// bytes keeps both draws exactly uniform.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ludo::fair {

using Seed = std::array<std::uint8_t, 32>;
using Digest = std::array<std::uint8_t, 32>;

// A member's own contribution; an empty seed stands for a member who sent none.
struct MemberSeed {
  std::string name;
  std::string seed;
};

// The longest member seed that counts, in bytes; longer ones are refused by the server.
inline constexpr std::size_t kMaxMemberSeedBytes = 64;

// A fresh server seed from the operating system's cryptographic generator.
Seed NewSeed();

// Lowercase hex of `bytes`, and its inverse (nullopt unless `hex` is exactly 64 hex digits).
std::string ToHex(const std::uint8_t* bytes, std::size_t size);
std::optional<Seed> SeedFromHex(std::string_view hex);

// The published commitment to `seed`: lowercase hex of its SHA-256.
std::string Commitment(const Seed& seed);

// The message of throw `n` for the given members (any order; sorted here).
std::string ThrowMessage(std::vector<MemberSeed> seeds, std::uint64_t n);

// HMAC-SHA256 of `message` keyed with `seed`.
Digest ThrowDigest(const Seed& seed, std::string_view message);

// A face from 1 to `sides` (6 or 5) by the rejection rule above; other values of `sides` are not
// part of the derivation and are treated as 6.
int FaceFromDigest(const Digest& digest, int sides);

// The table's dice: hands out throw 0, 1, 2, ... in order and applies the third-six rule per turn.
class TableDice {
 public:
  TableDice(const Seed& seed, std::vector<MemberSeed> seeds);

  // A turn is given to `member`. A turn given again to the member who holds the current one (an
  // extra throw) keeps the turn's six count; a turn for anybody else starts a new count.
  void StartTurn(std::string_view member);

  // The value of the next throw of the table, in the current turn.
  int Throw();

  // How many throws have been handed out: the number n of the next throw.
  std::uint64_t throws() const { return next_; }
  // Sixes of the six-face draw so far in the current turn, at most 3 (3: the five-face draw holds
  // for the rest of the turn).
  int turn_sixes() const { return turn_sixes_ < 3 ? turn_sixes_ : 3; }

  // Goes on from throw `next` in the middle of a turn that has had `turn_sixes` sixes, for a
  // checker that did not see the throws before: the next StartTurn names that turn's member (and
  // keeps the count) whoever it is.
  void Resume(std::uint64_t next, int turn_sixes);

 private:
  Seed seed_;
  std::string prefix_;  // the members' lines of the message, sorted
  std::uint64_t next_ = 0;
  std::string turn_member_;
  int turn_sixes_ = 0;
  bool turn_pending_ = false;  // resumed: the next StartTurn continues the running turn
};

// One event of a table as a member's device saw it, in order.
//
// Resume: the device came back to the table after missing some of it (a lost connection, or the
// app started again). The server told it the table's commitment, the number of the next throw and
// the sixes of the running turn so far; the throws after it are checked from that number on.
struct SeenEvent {
  enum class Kind { Turn, Throw, Resume };
  Kind kind;
  std::string member;  // whose turn, or who threw; empty for a resume
  int value = 0;       // the face shown, for a throw; the running turn's sixes, for a resume
  std::uint64_t next_throw = 0;  // resume: the number n of the next throw
  std::string commitment;        // resume: the commitment the server gave with it
};

// What a check of a finished table found.
struct Verdict {
  bool verified = false;
  std::string reason;  // why not, for a member to read; empty when verified
  std::uint64_t unseen = 0;  // throws of the table the device missed while it was away
};

// Checks a table's reveal against its commitment and recomputes every throw that was seen.
// `revealed_seed_hex` and `revealed_seeds` are what the server revealed at the end. Throws before
// the first resume are numbered from 0; after a resume, from its next_throw. Not verified: a
// resume with another commitment, a resume whose number goes back over throws already seen (or a
// negative six count), and any throw that is not the derived one.
Verdict VerifyTable(std::string_view commitment, std::string_view revealed_seed_hex,
                    const std::vector<MemberSeed>& revealed_seeds,
                    const std::vector<SeenEvent>& events);

// Splits a revealed "name=seed" text at its first '='; nullopt without one.
std::optional<MemberSeed> ParseMemberSeed(std::string_view text);

}  // namespace ludo::fair
