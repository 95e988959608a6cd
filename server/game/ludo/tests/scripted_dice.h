// Dice for tests: the values a test lists, in order; a seeded generator once they run out. The
// value kThrow makes the draw throw (a fault inside a table's logic).
#pragma once

#include <deque>
#include <mutex>
#include <stdexcept>

#include "rules/dice.h"
#include "server/game/ludo/online_table.h"

namespace ludo::online::testing {

class ScriptedDice final : public rules::Dice {
 public:
  static constexpr int kThrow = -99;
  explicit ScriptedDice(std::deque<int> values = {}, std::uint64_t seed = 7) : values_(std::move(values)), rest_(seed) {}
  int Draw(int min, int maxExclusive) override {
    std::lock_guard lock(mutex_);
    if (values_.empty()) return rest_.Draw(min, maxExclusive);
    int v = values_.front();
    values_.pop_front();
    if (v == kThrow) throw std::runtime_error("the dice broke on purpose");
    if (v < min || v >= maxExclusive) throw std::logic_error("a scripted value out of range");
    return v;
  }
  void Add(std::initializer_list<int> values) {
    std::lock_guard lock(mutex_);
    values_.insert(values_.end(), values);
  }

 private:
  std::mutex mutex_;  // a test thread adds while the server thread draws
  std::deque<int> values_;
  rules::SeededDice rest_;
};

// A table's throw values taken from `dice` (one face per throw), for tests of the table's other
// decisions; the server's tables always use FairThrows.
inline ThrowSourceFactory ThrowsFrom(rules::Dice& dice) {
  struct Source final : ThrowSource {
    explicit Source(rules::Dice& d) : dice(d) {}
    void StartTurn(const std::string& member) override {
      if (member != turn) sixes = 0;
      turn = member;
    }
    int Next() override {
      int face = dice.Face();
      ++made;
      if (face == 6) ++sixes;
      return face;
    }
    std::uint64_t Made() const override { return made; }
    int TurnSixes() const override { return sixes < 3 ? sixes : 3; }
    rules::Dice& dice;
    std::string turn;
    std::uint64_t made = 0;
    int sixes = 0;
  };
  return [&dice](const fair::Seed&, std::vector<fair::MemberSeed>) -> std::unique_ptr<ThrowSource> {
    return std::make_unique<Source>(dice);
  };
}

// A fixed server seed: the bytes 0, 1, ... 31.
inline fair::Seed CountingSeed() {
  fair::Seed seed{};
  for (std::size_t i = 0; i < seed.size(); ++i) seed[i] = static_cast<std::uint8_t>(i);
  return seed;
}

}  // namespace ludo::online::testing
