// What orvane's benchmarks start and watch: programs, private Xvfbs, their CPU time, and a
// window until its picture changes.
#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "measure.h"

extern char** environ;

namespace orvane::hack::bench {

using orvane::bench::Clock;
using orvane::bench::Seconds;

struct Child {
  pid_t pid = -1;
};

// Starts argv[0] (a path) with the environment and these entries ("NAME=value") on top; its
// output goes to /dev/null.
inline Child Start(const std::vector<std::string>& argv, const std::vector<std::string>& env = {}) {
  std::vector<std::string> entries = env;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('=') + 1);
    bool replaced = false;
    for (const std::string& mine : env) replaced = replaced || mine.starts_with(name);
    if (!replaced) entries.push_back(entry);
  }
  std::vector<char*> envp, args;
  for (std::string& e : entries) envp.push_back(e.data());
  envp.push_back(nullptr);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Child child;
  if (posix_spawn(&child.pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
    child.pid = -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Milliseconds from SIGTERM to the exit, and the exit code.
inline std::pair<double, int> Terminate(Child& child) {
  const auto start = Clock::now();
  kill(child.pid, SIGTERM);
  int status = 0;
  waitpid(child.pid, &status, 0);
  child.pid = -1;
  return {Seconds(start) * 1000, WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status)};
}

// CPU time of a process so far, all its threads, in seconds: the scheduler's own count in
// nanoseconds (/proc/PID/task/TID/schedstat, its first field), where the user and system times
// of /proc/PID/stat come in ticks of 10 ms, too coarse for a few per cent over a few seconds.
inline double CpuSeconds(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  double seconds = 0;
  if (DIR* dir = opendir(tasks.c_str())) {
    while (const dirent* entry = readdir(dir)) {
      if (entry->d_name[0] == '.') continue;
      std::ifstream file(tasks + "/" + entry->d_name + "/schedstat");
      unsigned long long nanoseconds = 0;
      if (file >> nanoseconds) seconds += static_cast<double>(nanoseconds) / 1e9;
    }
    closedir(dir);
  }
  return seconds;
}

// A private Xvfb, its display named by the server itself (-displayfd).
struct XServer {
  Child process;
  std::string display;  // ":N"; empty when it did not start
};

inline XServer StartXvfb(const std::string& screen) {
  int ready[2];
  if (pipe(ready) != 0) return {};
  XServer server;
  server.process = Start({"/usr/bin/Xvfb", "-displayfd", std::to_string(ready[1]), "-screen", "0",
                          screen, "-nolisten", "tcp", "-noreset"});
  close(ready[1]);
  std::string number;
  const auto start = Clock::now();
  char c = 0;
  while (Seconds(start) < 30) {
    pollfd in{ready[0], POLLIN, 0};
    if (poll(&in, 1, 100) <= 0) continue;
    if (read(ready[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(ready[0]);
  if (!number.empty()) server.display = ":" + number;
  return server;
}

inline void EndXvfb(XServer& server) {
  if (server.process.pid > 0) Terminate(server.process);
}

// Waits until the window's picture has changed three times running (the storm runs), up to
// limit seconds.
inline bool WaitForStorm(xcb_connection_t* c, xcb_window_t window, uint16_t width, uint16_t height,
                         double limit) {
  std::string last;
  int changes = 0;
  const auto start = Clock::now();
  while (Seconds(start) < limit) {
    xcb_get_image_reply_t* image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, width, height, ~0u), nullptr);
    if (image == nullptr) return false;
    std::string now(reinterpret_cast<const char*>(xcb_get_image_data(image)),
                    xcb_get_image_data_length(image));
    std::free(image);
    changes = !last.empty() && now != last ? changes + 1 : 0;
    if (changes == 3) return true;
    last = std::move(now);
    usleep(20'000);
  }
  return false;
}

}  // namespace orvane::hack::bench
