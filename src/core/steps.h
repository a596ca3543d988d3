// Most procedures run with errors suppressed: a statement whose operation fails is skipped and
// the next one runs. Operations signal failure by throwing StepFailed; procedures run each
// statement through Step(), so a failure is contained to that one statement.
#pragma once

#include <exception>
#include <utility>

namespace orvane::inline core {

struct StepFailed : std::exception {
  const char* what() const noexcept override { return "step failed"; }
};

// Runs one statement; a failure skips the rest of it. Returns whether it ran to its end.
template <class F>
bool Step(F&& statement) {
  try {
    std::forward<F>(statement)();
    return true;
  } catch (const StepFailed&) {
    return false;
  }
}

// A test whose condition fails to evaluate counts as met: the guarded statements run.
template <class F>
bool Holds(F&& condition) {
  try {
    return static_cast<bool>(std::forward<F>(condition)());
  } catch (const StepFailed&) {
    return true;
  }
}

// Runs one statement; on a failure runs the recovery instead of the rest of it (a trap that
// resumes with the next statement).
template <class F, class R>
bool StepOr(F&& statement, R&& recovery) {
  if (Step(std::forward<F>(statement))) return true;
  Step(std::forward<R>(recovery));
  return false;
}

}  // namespace orvane::inline core
