// Dice for tests: the values a test lists, in order; a seeded generator once they run out. The
// value kThrow makes the draw throw (a fault inside a table's logic).
#pragma once

#include <deque>
#include <mutex>
#include <stdexcept>

#include "rules/dice.h"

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

}  // namespace ludo::online::testing
