#include "hack/process/stop_signal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <initializer_list>

namespace orvane::hack {
namespace {

volatile std::sig_atomic_t requested = 0;  // the first signal that asked for the stop
int pipeEnds[2] = {-1, -1};

extern "C" void OnStopSignal(int signal) {
  const int saved = errno;
  if (requested == 0) requested = signal;
  const char byte = 1;
  // The pipe is non-blocking: once it holds a byte, more change nothing.
  [[maybe_unused]] const ssize_t written = write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

void StopSignal::Install() {
  if (pipeEnds[0] < 0 && pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0) {
    pipeEnds[0] = pipeEnds[1] = -1;
  }
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
}

bool StopSignal::Requested() {
  return requested != 0;
}

int StopSignal::WakeFd() {
  return pipeEnds[0];
}

void StopSignal::EndByTheSignal() {
  const int signal = requested;
  if (signal == 0) return;
  std::signal(signal, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  sigprocmask(SIG_UNBLOCK, &set, nullptr);
  raise(signal);
  _exit(128 + signal);  // the default action of a stop signal ends the process: never here
}

bool StopSignal::WaitFor(long micros) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long deadline = now.tv_sec * 1'000'000LL + now.tv_nsec / 1000 + micros;
  while (!Requested()) {
    clock_gettime(CLOCK_MONOTONIC, &now);
    const long long left = deadline - (now.tv_sec * 1'000'000LL + now.tv_nsec / 1000);
    if (left <= 0) return false;
    const timespec timeout{static_cast<time_t>(left / 1'000'000),
                           static_cast<long>(left % 1'000'000) * 1000};
    pollfd wake{WakeFd(), POLLIN, 0};
    ppoll(&wake, wake.fd < 0 ? 0 : 1, &timeout, nullptr);
  }
  return true;
}

}  // namespace orvane::hack
