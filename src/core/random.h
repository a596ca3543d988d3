// The random numbers of the animations: uniform Singles in [0, 1), seeded from the time of day.
// The generator and the clock are swappable so that tests can feed exact values.
#pragma once

#include <cstdint>

#include "core/numbers.h"

namespace orvane::inline core {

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

 private:
  std::uint32_t state_ = 0x50000;
};

// The generator in use: the production one unless a test has installed another.
Single Rnd();
void Randomize();  // seeds from SecondsSinceMidnight()

// The local time of day, as the seed is taken from it.
struct TimeOfDay {
  int hour = 0, minute = 0, second = 0, millisecond = 0;
};
Single SecondsSinceMidnight(const TimeOfDay& time);
// From the clock in use: the system's local time unless a test has set another.
Single SecondsSinceMidnight();
TimeOfDay LocalTimeOfDay();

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

// Sets the clock for the lifetime of this object.
class ScopedClock {
 public:
  using Clock = TimeOfDay (*)();
  explicit ScopedClock(Clock clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock previous_;
};

}  // namespace orvane::inline core
