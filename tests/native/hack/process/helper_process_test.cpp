// The stop request and the helper program. A stop, once asked for, lasts for the process: each
// case that asks for one runs in a child process of its own (a death test).
#include <gtest/gtest.h>
#include <poll.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "hack/process/helper_process.h"
#include "hack/process/stop_signal.h"

namespace orvane::hack {
namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

TEST(StopSignal, AWaitLastsItsTimeWhenNoStopComes) {
  StopSignal::Install();
  const auto start = Clock::now();
  EXPECT_FALSE(StopSignal::WaitFor(30'000));
  EXPECT_GE(SecondsSince(start), 0.03);
  EXPECT_FALSE(StopSignal::Requested());
}

// Sends signal to this process after a while, from another thread.
std::thread SendLater(int signal, int milliseconds) {
  return std::thread([=] {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    kill(getpid(), signal);
  });
}

// Each exits with 0 when all went as it should.
void WaitEndedBySigterm() {
  StopSignal::Install();
  std::thread sender = SendLater(SIGTERM, 50);
  const auto start = Clock::now();
  const bool stopped = StopSignal::WaitFor(60'000'000);
  const double waited = SecondsSince(start);
  sender.join();
  pollfd wake{StopSignal::WakeFd(), POLLIN, 0};
  const bool readable = poll(&wake, 1, 0) == 1;
  const bool again = StopSignal::WaitFor(60'000'000);  // later waits end at once too
  std::exit(stopped && waited < 30 && StopSignal::Requested() && readable && again ? 0 : 1);
}

void StoppedBy(int signal) {
  StopSignal::Install();
  raise(signal);
  std::exit(StopSignal::Requested() && StopSignal::WaitFor(60'000'000) ? 0 : 1);
}

void SurvivesSigpipe() {
  StopSignal::Install();
  raise(SIGPIPE);
  std::exit(StopSignal::Requested() ? 1 : 0);
}

void HelperEndedByStop() {
  StopSignal::Install();
  std::thread sender = SendLater(SIGTERM, 100);
  const auto start = Clock::now();
  const HelperOutcome outcome = RunHelper({"sleep", "60"}, 60'000'000);
  const double waited = SecondsSince(start);
  sender.join();
  std::exit(outcome == HelperOutcome::Stopped && waited < 30 ? 0 : 1);
}

TEST(StopSignalDeathTest, SigtermEndsAWaitAtOnceAndStaysRequested) {
  EXPECT_EXIT(WaitEndedBySigterm(), ::testing::ExitedWithCode(0), "");
}

TEST(StopSignalDeathTest, SigintAndSighupStopToo) {
  EXPECT_EXIT(StoppedBy(SIGINT), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(StoppedBy(SIGHUP), ::testing::ExitedWithCode(0), "");
}

TEST(StopSignalDeathTest, ABrokenPipeDoesNotKillTheProcess) {
  EXPECT_EXIT(SurvivesSigpipe(), ::testing::ExitedWithCode(0), "");
}

TEST(HelperProcess, TheOutcomeFollowsTheProgramsExit) {
  StopSignal::Install();
  EXPECT_EQ(RunHelper({"true"}, 10'000'000), HelperOutcome::Succeeded);
  EXPECT_EQ(RunHelper({"false"}, 10'000'000), HelperOutcome::Failed);
  EXPECT_EQ(RunHelper({"sh", "-c", "exit 3"}, 10'000'000), HelperOutcome::Failed);
  EXPECT_EQ(RunHelper({"sh", "-c", "kill -9 $$"}, 10'000'000), HelperOutcome::Failed);
  EXPECT_EQ(RunHelper({"orvane-no-such-program"}, 10'000'000), HelperOutcome::Failed);
  EXPECT_EQ(RunHelper({}, 10'000'000), HelperOutcome::Failed);
  // What it prints does not end the wait early.
  EXPECT_EQ(RunHelper({"sh", "-c", "echo one; sleep 0.2; echo two"}, 10'000'000),
            HelperOutcome::Succeeded);
}

TEST(HelperProcess, ItGetsSigpipeBackAndNothingToRead) {
  StopSignal::Install();  // ignores SIGPIPE here
  // A writer to a closed pipe dies of SIGPIPE, as it would outside; stdin reads end-of-file.
  EXPECT_EQ(RunHelper({"sh", "-c", "read line; test -z \"$line\""}, 10'000'000),
            HelperOutcome::Succeeded);
  EXPECT_EQ(RunHelper({"sh", "-c", "kill -PIPE $$; exit 0"}, 10'000'000), HelperOutcome::Failed);
}

TEST(HelperProcess, TheTimeLimitEndsAHangingHelper) {
  StopSignal::Install();
  const auto start = Clock::now();
  EXPECT_EQ(RunHelper({"sleep", "30"}, 200'000), HelperOutcome::Failed);
  EXPECT_LT(SecondsSince(start), 20.0);
}

TEST(HelperProcessDeathTest, AStopEndsTheHelperAndTheWait) {
  EXPECT_EXIT(HelperEndedByStop(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace orvane::hack
