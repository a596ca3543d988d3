// A generator for tests: plays back a fixed list of values, round and round, and writes down
// every seed and draw in the order they came ("seed(47655.25)", "draw").
#pragma once

#include <charconv>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/random.h"

namespace orvane {

class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom(std::initializer_list<Single> values) : values_(values) {}

  void Seed(Single seed) override {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, seed).ptr;
    events.push_back("seed(" + std::string(text, end) + ")");
    ++seeds_;
  }
  Single Next() override {
    events.push_back("draw");
    ++draws_;
    if (values_.empty()) return 0.0f;
    const Single value = values_[next_];
    next_ = (next_ + 1) % values_.size();
    return value;
  }

  int draws() const { return draws_; }
  int seeds() const { return seeds_; }
  std::vector<std::string> events;

 private:
  std::vector<Single> values_;
  std::size_t next_ = 0;
  int draws_ = 0;
  int seeds_ = 0;
};

// A clock for the seed: 13:14:15.250, 47655.25 seconds after midnight.
inline TimeOfDay AQuarterPastOne() {
  return TimeOfDay{13, 14, 15, 250};
}

}  // namespace orvane
