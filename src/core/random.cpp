#include "core/random.h"

#include <bit>
#include <chrono>
#include <ctime>

namespace orvane::inline core {
namespace {

LcgRandom production;
RandomSource* current = &production;
ScopedClock::Clock timeOfDay = &LocalTimeOfDay;

}  // namespace

void LcgRandom::Seed(Single seed) {
  // Fold the seed's bits into the middle of the state, keeping its low byte, so that seeds a
  // fraction of a second apart start different sequences.
  const auto bits = std::bit_cast<std::uint32_t>(seed);
  const std::uint32_t folded = ((bits >> 16) ^ bits) & 0xFFFF;
  state_ = (folded << 8) | (state_ & 0xFF);
}

Single LcgRandom::Next() {
  state_ = (state_ * 0x43FD43FDu + 0xC39EC3u) & 0xFFFFFFu;
  return static_cast<Single>(state_) / 16777216.0f;
}

Single Rnd() {
  return current->Next();
}
void Randomize() {
  current->Seed(SecondsSinceMidnight());
}

Single SecondsSinceMidnight(const TimeOfDay& t) {
  const double seconds = t.hour * 3600.0 + t.minute * 60.0 + t.second;
  return static_cast<Single>(seconds + t.millisecond / 1000.0);
}

Single SecondsSinceMidnight() {
  return SecondsSinceMidnight(timeOfDay());
}

TimeOfDay LocalTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
#ifdef _WIN32
  localtime_s(&local, &t);
#else
  localtime_r(&t, &local);
#endif
  const auto millis =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return TimeOfDay{local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(millis)};
}

ScopedRandom::ScopedRandom(RandomSource& source) : previous_(current) {
  current = &source;
}
ScopedRandom::~ScopedRandom() {
  current = previous_;
}

ScopedClock::ScopedClock(Clock clock) : previous_(timeOfDay) {
  timeOfDay = clock;
}
ScopedClock::~ScopedClock() {
  timeOfDay = previous_;
}

}  // namespace orvane::inline core
