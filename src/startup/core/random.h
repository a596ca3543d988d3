// The random numbers of the animations: uniform Singles in [0, 1), seeded from the time of day.
// The generator is swappable so that tests can feed exact values.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "startup/core/numbers.h"

namespace orvane {

class RandomSource {
 public:
  virtual ~RandomSource() = default;
  virtual void Seed(Single seed) = 0;
  virtual Single Next() = 0;  // in [0, 1)
};

// A 24-bit linear congruential generator; every value k / 2^24 is exact in a Single.
class LcgRandom final : public RandomSource {
 public:
  void Seed(Single seed) override;
  Single Next() override;
  std::uint32_t state() const { return state_; }

 private:
  std::uint32_t state_ = 0x50000;
};

// Plays back a fixed list of values, round and round; counts how many were drawn.
class ScriptedRandom final : public RandomSource {
 public:
  ScriptedRandom(std::initializer_list<Single> values) : values_(values) {}
  explicit ScriptedRandom(std::vector<Single> values) : values_(std::move(values)) {}
  void Seed(Single) override { ++seeds_; }
  Single Next() override;
  int draws() const { return draws_; }
  int seeds() const { return seeds_; }

 private:
  std::vector<Single> values_;
  std::size_t next_ = 0;
  int draws_ = 0;
  int seeds_ = 0;
};

// The generator in use; the production one unless a test has installed another.
RandomSource& Rng();
Single Rnd();
void Randomize();  // seeds from SecondsSinceMidnight()
Single SecondsSinceMidnight();

// Installs a generator for the lifetime of this object.
class ScopedRandom {
 public:
  explicit ScopedRandom(RandomSource& source);
  ~ScopedRandom();
  ScopedRandom(const ScopedRandom&) = delete;
  ScopedRandom& operator=(const ScopedRandom&) = delete;

 private:
  RandomSource* previous_;
};

}  // namespace orvane
