/*
 * Derives every throw of a table from a server seed, the members' seed texts and a running throw
 * number, and replays a finished table to check it. TableDice builds the sorted member lines once
 * and appends the throw number to them for each HMAC digest, from which the face is read.
 * StartTurn must name the member before Throw, since the count of sixes kept between calls decides
 * which draw applies. VerifyTable first ties the revealed seed to the commitment, then drives a
 * TableDice of its own through the seen events and stops at the first contradiction.
 */
#include "common/fair_dice.h"

#include <sodium.h>

#include <algorithm>
#include <cstdlib>

namespace ludo::fair {
namespace {

void EnsureSodium() {
  // sodium_init is idempotent and thread-safe; a failure leaves no usable generator at all.
  if (sodium_init() < 0) std::abort();
}

// Takes the list by value, so sorting leaves the caller's order alone. With distinct names the
// text does not depend on the order the members came in, which the digests rely on.
std::string MembersPrefix(std::vector<MemberSeed> seeds) {
  // std::string's operator< compares char_traits<char>, which orders by unsigned byte value.
  std::sort(seeds.begin(), seeds.end(),
            [](const MemberSeed& a, const MemberSeed& b) { return a.name < b.name; });
  std::string prefix;
  for (const MemberSeed& s : seeds) {
    prefix += s.name;
    prefix += '=';
    prefix += s.seed;
    prefix += '\n';
  }
  return prefix;
}

}  // namespace

Seed NewSeed() {
  EnsureSodium();
  Seed seed;
  randombytes_buf(seed.data(), seed.size());
  return seed;
}

std::string ToHex(const std::uint8_t* bytes, std::size_t size) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    hex += kDigits[bytes[i] >> 4];
    hex += kDigits[bytes[i] & 0x0f];
  }
  return hex;
}

std::optional<Seed> SeedFromHex(std::string_view hex) {
  // The exact length keeps the index 2 * i + 1 inside the text: it is 63 for the last byte.
  if (hex.size() != 64) return std::nullopt;
  auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  Seed seed;
  for (std::size_t i = 0; i < seed.size(); ++i) {
    const int hi = nibble(hex[2 * i]);
    const int lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // The first digit is the high half: "7f" gives 7 << 4 | 15 = 127.
    seed[i] = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return seed;
}

std::string Commitment(const Seed& seed) {
  EnsureSodium();
  std::uint8_t digest[crypto_hash_sha256_BYTES];
  crypto_hash_sha256(digest, seed.data(), seed.size());
  return ToHex(digest, sizeof digest);
}

std::string ThrowMessage(std::vector<MemberSeed> seeds, std::uint64_t n) {
  // Must stay byte for byte what TableDice::Throw builds from its stored prefix, or the two would
  // lead to different digests.
  return MembersPrefix(std::move(seeds)) + std::to_string(n);
}

Digest ThrowDigest(const Seed& seed, std::string_view message) {
  EnsureSodium();
  Digest digest;
  crypto_auth_hmacsha256_state state;
  crypto_auth_hmacsha256_init(&state, seed.data(), seed.size());
  crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()),
                                message.size());
  crypto_auth_hmacsha256_final(&state, digest.data());
  // The state is derived from the seed, which stays secret while the table runs, so it is wiped
  // from the stack.
  sodium_memzero(&state, sizeof state);
  return digest;
}

int FaceFromDigest(const Digest& digest, int sides) {
  if (sides != 5) sides = 6;
  // Bytes from the limit up are skipped so that every face is equally likely: 252 (42 of each face)
  // for six faces, 250 (50 of each) for five, as the published derivation fixes them.
  const int limit = sides == 5 ? 250 : 252;
  for (std::uint8_t b : digest) {
    // A first byte of 0x77 (119) gives 1 + 119 % 6 = 6, or 1 + 119 % 5 = 5 with five sides.
    if (b < limit) return 1 + b % sides;
  }
  return 1 + digest.back() % sides;
}

TableDice::TableDice(const Seed& seed, std::vector<MemberSeed> seeds)
    : seed_(seed), prefix_(MembersPrefix(std::move(seeds))) {}

void TableDice::StartTurn(std::string_view member) {
  // After Resume, turn_member_ may still name an earlier turn's member, so it is replaced without
  // a comparison and the count given to Resume survives. The flag is used up here; the next change
  // of member resets the count as usual.
  if (turn_pending_) {
    turn_pending_ = false;
    turn_member_ = std::string(member);
    return;
  }
  if (member == turn_member_) return;
  turn_member_ = std::string(member);
  turn_sixes_ = 0;
}

void TableDice::Resume(std::uint64_t next, int turn_sixes) {
  next_ = next;
  turn_sixes_ = turn_sixes < 0 ? 0 : turn_sixes;
  turn_pending_ = true;
}

int TableDice::Throw() {
  const Digest digest = ThrowDigest(seed_, prefix_ + std::to_string(next_++));
  int face = FaceFromDigest(digest, 6);
  // Counts before the test below, so the third six is itself redrawn from the same digest: after
  // two sixes, a first byte of 119 raises the count to 3 and shows 5, not 6.
  if (face == 6) ++turn_sixes_;
  if (turn_sixes_ >= 3) face = FaceFromDigest(digest, 5);
  return face;
}

std::optional<MemberSeed> ParseMemberSeed(std::string_view text) {
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return std::nullopt;
  // "=x" is accepted and gives an empty name.
  return MemberSeed{std::string(text.substr(0, eq)), std::string(text.substr(eq + 1))};
}

Verdict VerifyTable(std::string_view commitment, std::string_view revealed_seed_hex,
                    const std::vector<MemberSeed>& revealed_seeds,
                    const std::vector<SeenEvent>& events) {
  const std::optional<Seed> seed = SeedFromHex(revealed_seed_hex);
  if (!seed) return {false, "the revealed server seed is not 64 hex digits"};
  // Compared as text with lowercase hex, so a commitment in capitals does not match, while the
  // seed's own digits may be in either case.
  if (Commitment(*seed) != commitment) {
    return {false, "the revealed server seed does not match the commitment made before the first throw"};
  }
  TableDice dice(*seed, revealed_seeds);
  std::uint64_t unseen = 0;
  for (const SeenEvent& event : events) {
    if (event.kind == SeenEvent::Kind::Turn) {
      dice.StartTurn(event.member);
      continue;
    }
    if (event.kind == SeenEvent::Kind::Resume) {
      if (event.commitment != commitment) {
        return {false, "when this device came back the server gave another commitment than the one it made before the first throw"};
      }
      // The message counts throws from 1, next_throw from 0: after six throws, a next_throw of 4
      // is reported as throw 5 against throw 6 already seen.
      if (event.next_throw < dice.throws()) {
        return {false, "when this device came back the server gave throw " + std::to_string(event.next_throw + 1) +
                           " as the next one, but the device had already seen throw " +
                           std::to_string(dice.throws())};
      }
      if (event.value < 0) return {false, "when this device came back the server gave a negative count of sixes"};
      // Cannot wrap, since a smaller next_throw was refused above. A device at 10 that resumes at
      // 15 adds 5.
      unseen += event.next_throw - dice.throws();
      dice.Resume(event.next_throw, event.value);
      continue;
    }
    // Read before Throw advances it. A throw event starts no turn, and its member only goes into
    // the message, so an earlier Turn event must have named the thrower.
    const std::uint64_t n = dice.throws();
    const int expected = dice.Throw();
    if (expected != event.value) {
      return {false, "throw " + std::to_string(n + 1) + " by " + event.member + " showed " +
                         std::to_string(event.value) + " where the seeds give " +
                         std::to_string(expected)};
    }
  }
  return {true, "", unseen};
}

}  // namespace ludo::fair
