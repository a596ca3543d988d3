#include "forms/win32/timer.h"

#include <map>
#include <memory>

#include "core/steps.h"
#include "forms/win32/control.h"
#include "forms/win32/window.h"

namespace orvane::forms {
namespace {

// Live timers by id. A tick message can still be queued after its timer is gone, so the id is
// looked up rather than taken for an address.
std::map<UINT_PTR, Timer*>& LiveTimers() {
  static std::map<UINT_PTR, Timer*> timers;
  return timers;
}

// The hidden window whose tick messages drive every timer.
class TimerWindow final : public Window {
 public:
  static TimerWindow& Get() {
    static TimerWindow window;
    return window;
  }

 protected:
  LRESULT OnMessage(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_TIMER) {
      const auto found = LiveTimers().find(wParam);
      if (found != LiveTimers().end()) found->second->OnTick();
      return 0;
    }
    return Default(msg, wParam, lParam);
  }

 private:
  TimerWindow() {
    Creation c;
    c.className = L"OrvaneTimers";
    c.classStyle = 0;
    c.parent = HWND_MESSAGE;
    CreateWindowFor(c);
  }
};

UINT_PTR NextId() {
  static UINT_PTR last = 0;
  return ++last;
}

}  // namespace

Timer::Timer(unsigned intervalMs, bool enabled)
    : interval_(intervalMs), enabled_(enabled), id_(NextId()) {
  LiveTimers()[id_] = this;
  Restart();
}

Timer::Timer(Container& owner, unsigned intervalMs, bool enabled) : Timer(intervalMs, enabled) {
  owner_ = &owner;
  owner_->AddTimer(this);
}

Timer::~Timer() {
  if (owner_ != nullptr) owner_->RemoveTimer(this);
  *alive_ = false;
  LiveTimers().erase(id_);
  if (running_) KillTimer(TimerWindow::Get().hwnd(), id_);
}

void Timer::SetInterval(unsigned ms) {
  interval_ = ms;
  Restart();
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  Restart();
}

void Timer::Restart() {
  HWND window = TimerWindow::Get().hwnd();
  if (running_) KillTimer(window, id_);
  running_ = false;
  if (enabled_ && interval_ > 0 && window != nullptr) {
    running_ = SetTimer(window, id_, interval_, nullptr) != 0;
  }
}

void Timer::OnTick() {
  if (ticking_ || !running_ || !onTick) return;
  ticking_ = true;
  // The handler may destroy this timer (its form going away) before it returns.
  struct EndOfTick {
    std::shared_ptr<bool> alive;
    bool& ticking;
    ~EndOfTick() {
      if (*alive) ticking = false;
    }
  } end{alive_, ticking_};
  const std::function<void()> handler = onTick;
  Step([&] { handler(); });
}

}  // namespace orvane::forms
