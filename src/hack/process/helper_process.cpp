#include "hack/process/helper_process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <ctime>

#include "hack/process/stop_signal.h"

extern char** environ;

namespace orvane::hack {
namespace {

long long NowMicros() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1'000'000LL + now.tv_nsec / 1000;
}

// How long a helper asked to end may take to put back what it changed.
constexpr long kEndGraceMicros = 1'000'000;

int Reap(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

// A pidfd for the child, readable once it has exited; -1 where the kernel (before Linux 5.3) or
// its headers have none. By its system call: glibc's wrapper came only with glibc 2.36.
int OpenPidfd(pid_t child) {
#ifdef SYS_pidfd_open
  return static_cast<int>(syscall(SYS_pidfd_open, child, 0));
#else
  (void)child;
  return -1;
#endif
}

// Waits up to micros for the child to exit, leaving it to be reaped: poll on a pidfd; where the
// kernel has none, a short loop on waitid.
bool ExitsWithin(pid_t child, long micros) {
  const long long deadline = NowMicros() + micros;
  const int pidfd = OpenPidfd(child);
  if (pidfd >= 0) {
    pollfd exited{pidfd, POLLIN, 0};
    int ready = 0;
    for (long long left = micros; left > 0; left = deadline - NowMicros()) {
      ready = poll(&exited, 1, static_cast<int>((left + 999) / 1000));
      if (ready >= 0) break;  // else a signal came (a second stop): wait on
    }
    close(pidfd);
    return ready > 0;
  }
  while (NowMicros() < deadline) {
    siginfo_t info{};
    if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
        info.si_pid == child) {
      return true;
    }
    const timespec pause{0, 1'000'000};
    nanosleep(&pause, nullptr);
  }
  return false;
}

// Ends the helper as the daemon ends a hack: asked first (SIGTERM), so that it puts back what
// it changed, as xscreensaver-getimage maps again the window that it unmapped to read the
// desktop under it; after a short wait for that, outright (SIGKILL, which it cannot ignore).
int EndHelper(pid_t child) {
  kill(child, SIGTERM);
  if (!ExitsWithin(child, kEndGraceMicros)) kill(child, SIGKILL);
  return Reap(child);
}

// The helper's stdout is a pipe that nobody writes to: it reads end-of-file once the helper and
// whatever it started have exited.
pid_t Spawn(const std::vector<std::string>& argv, int output) {
  std::vector<char*> args;
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, output, STDOUT_FILENO);
  // Its complaints are not the program's: a failed snapshot is taken another way, silently.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);  // ignored here, not in the helper
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

  pid_t child = -1;
  if (posix_spawnp(&child, args[0], &actions, &attributes, args.data(), environ) != 0) child = -1;
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

}  // namespace

HelperOutcome RunHelper(const std::vector<std::string>& argv, long timeoutMicros) {
  if (argv.empty()) return HelperOutcome::Failed;
  int output[2];
  if (pipe2(output, O_CLOEXEC) != 0) return HelperOutcome::Failed;
  const pid_t child = Spawn(argv, output[1]);
  close(output[1]);
  if (child < 0) {
    close(output[0]);
    return HelperOutcome::Failed;
  }

  const long long deadline = NowMicros() + timeoutMicros;
  bool ended = false;
  while (!ended && !StopSignal::Requested()) {
    const long long left = deadline - NowMicros();
    if (left <= 0) break;
    pollfd fds[2] = {{output[0], POLLIN, 0}, {StopSignal::WakeFd(), POLLIN, 0}};
    const timespec timeout{static_cast<time_t>(left / 1'000'000),
                           static_cast<long>(left % 1'000'000) * 1000};
    if (ppoll(fds, fds[1].fd < 0 ? 1 : 2, &timeout, nullptr) > 0 && fds[0].revents != 0) {
      char buffer[256];
      ended = read(output[0], buffer, sizeof buffer) <= 0;  // end-of-file, or the pipe failed
    }
  }
  close(output[0]);
  const int status = ended ? Reap(child) : EndHelper(child);
  if (StopSignal::Requested()) return HelperOutcome::Stopped;
  if (ended && WIFEXITED(status) && WEXITSTATUS(status) == 0) return HelperOutcome::Succeeded;
  return HelperOutcome::Failed;
}

}  // namespace orvane::hack
