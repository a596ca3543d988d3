// A timer: ticks every Interval milliseconds while it is enabled and the interval is not 0.
// It needs no window of its own: all timers share one hidden message window, so ticks arrive
// wherever messages are processed (a modal form, DoEvents). A tick that comes while the same
// timer's handler still runs (it processes messages) is dropped rather than nested. A timer of a
// form or user control belongs to it: the form stops it when it unloads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace orvane::forms {

class Container;

class Timer {
 public:
  Timer(Container& owner, unsigned intervalMs = 0, bool enabled = false);
  // A timer of no form, which only its own code stops.
  explicit Timer(unsigned intervalMs = 0, bool enabled = false);
  ~Timer();
  Timer(const Timer&) = delete;
  Timer& operator=(const Timer&) = delete;

  unsigned Interval() const { return interval_; }
  void SetInterval(unsigned ms);
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);

  std::function<void()> onTick;

  // Called from the shared window when this timer's tick message arrives.
  void OnTick();

 private:
  void Restart();

  unsigned interval_;
  bool enabled_;
  bool ticking_ = false;  // the handler runs
  bool running_ = false;  // a platform timer is set
  std::uintptr_t id_;
  Container* owner_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane::forms
