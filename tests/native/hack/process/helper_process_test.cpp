// The stop request and the helper program. A stop, once asked for, lasts for the process: each
// case that asks for one runs in a child process of its own (a death test).
#include <gtest/gtest.h>
#include <poll.h>

#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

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

// Stopped by signal (the first of those sent), then ended by it; exits with 3 where it was not.
void EndedByTheSignalThatStoppedIt(int signal, int then) {
  StopSignal::Install();
  raise(signal);
  raise(then);
  StopSignal::EndByTheSignal();
  std::exit(3);
}

void NoStopNoEnd() {
  StopSignal::Install();
  StopSignal::EndByTheSignal();
  std::exit(0);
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

// A helper that puts things back when asked to end (SIGTERM), as xscreensaver-getimage maps its
// window again, and writes down that it did; its sleep goes with it.
std::vector<std::string> TidyHelper(const std::string& note) {
  return {"sh", "-c",
          "sleep 60 & child=$!; trap 'kill $child; echo tidied > " + note + "; exit 1' TERM; wait"};
}

std::string ReadNote(const std::string& note) {
  std::ifstream in(note);
  std::string text;
  std::getline(in, text);
  return text;
}

// A stop asks the helper to end and waits for it to have put things back; one that does not end
// when asked is killed after a moment.
void HelperAskedToEndByStop(bool tidies) {
  StopSignal::Install();
  char folder[] = "/tmp/orvane-helper.XXXXXX";
  if (mkdtemp(folder) == nullptr) std::exit(2);
  const std::string note = std::string(folder) + "/note";
  std::thread sender = SendLater(SIGTERM, 1000);  // the helper has set its trap by then
  const auto start = Clock::now();
  const HelperOutcome outcome =
      RunHelper(tidies ? TidyHelper(note)
                       : std::vector<std::string>{"sh", "-c", "trap '' TERM; exec sleep 60"},
                60'000'000);
  const double waited = SecondsSince(start);
  sender.join();
  const bool told = ReadNote(note) == "tidied";
  std::remove(note.c_str());
  rmdir(folder);
  // One that ignores the request is given its moment, a second, before it is killed.
  const bool inTime = waited < 30 && (tidies || waited >= 1.0 + 1.0);
  std::exit(outcome == HelperOutcome::Stopped && told == tidies && inTime ? 0 : 1);
}

TEST(StopSignalDeathTest, SigtermEndsAWaitAtOnceAndStaysRequested) {
  EXPECT_EXIT(WaitEndedBySigterm(), ::testing::ExitedWithCode(0), "");
}

TEST(StopSignalDeathTest, SigintAndSighupStopToo) {
  EXPECT_EXIT(StoppedBy(SIGINT), ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(StoppedBy(SIGHUP), ::testing::ExitedWithCode(0), "");
}

TEST(StopSignalDeathTest, AStoppedProgramEndsByTheSignalThatStoppedIt) {
  EXPECT_EXIT(EndedByTheSignalThatStoppedIt(SIGTERM, SIGTERM), ::testing::KilledBySignal(SIGTERM),
              "");
  EXPECT_EXIT(EndedByTheSignalThatStoppedIt(SIGINT, SIGTERM), ::testing::KilledBySignal(SIGINT),
              "");
  EXPECT_EXIT(EndedByTheSignalThatStoppedIt(SIGHUP, SIGINT), ::testing::KilledBySignal(SIGHUP), "");
  EXPECT_EXIT(NoStopNoEnd(), ::testing::ExitedWithCode(0), "");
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

TEST(HelperProcessDeathTest, AStopAsksTheHelperToEndAndWaitsForItToPutThingsBack) {
  EXPECT_EXIT(HelperAskedToEndByStop(true), ::testing::ExitedWithCode(0), "");
}

TEST(HelperProcessDeathTest, AHelperThatDoesNotEndWhenAskedIsKilledAfterAMoment) {
  EXPECT_EXIT(HelperAskedToEndByStop(false), ::testing::ExitedWithCode(0), "");
}

TEST(HelperProcess, TheTimeLimitAsksTheHelperToEndToo) {
  StopSignal::Install();
  char folder[] = "/tmp/orvane-helper.XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string note = std::string(folder) + "/note";
  EXPECT_EQ(RunHelper(TidyHelper(note), 1'000'000), HelperOutcome::Failed);
  EXPECT_EQ(ReadNote(note), "tidied");
  std::remove(note.c_str());
  rmdir(folder);
}

}  // namespace
}  // namespace orvane::hack
