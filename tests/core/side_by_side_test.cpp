// Two pieces of work at once: both done when the call returns, and a failure in either
// goes up from the call once both are done.
#include "core/side_by_side.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace drill {
namespace {

TEST(RunSideBySide, BothAreDoneOnReturnAndTheSecondRunsElsewhere) {
  int first = 0, second = 0;
  std::thread::id here = std::this_thread::get_id(), there = here;
  runSideBySide([&] { first = 1; },
                [&] {
                  second = 2;
                  there = std::this_thread::get_id();
                });
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 2);
  EXPECT_NE(there, here);
}

TEST(RunSideBySide, AFailureHereWaitsForTheOtherThread) {
  std::atomic<bool> finished = false;
  EXPECT_THROW(runSideBySide([] { throw std::runtime_error("stop"); },
                             [&] {
                               std::this_thread::sleep_for(std::chrono::milliseconds(20));
                               finished = true;
                             }),
               std::runtime_error);
  EXPECT_TRUE(finished);
}

TEST(RunSideBySide, AFailureOnTheOtherThreadGoesUpFromHere) {
  bool here = false;
  EXPECT_THROW(runSideBySide([&] { here = true; }, [] { throw std::runtime_error("beside"); }),
               std::runtime_error);
  EXPECT_TRUE(here);
}

// Parts are led and taken in order, each made after its lead and before its take, with
// never more than `ahead` made and not taken.
TEST(RunInParts, LeadsAndTakesInOrderWithinTheWindow) {
  for (const size_t ahead : {size_t{1}, size_t{3}}) {
    SCOPED_TRACE(ahead);
    constexpr size_t kCount = 200;
    std::mutex mutex;
    std::vector<std::string> steps;
    size_t made = 0, taken = 0, mostWaiting = 0;
    auto note = [&](std::string step) {
      std::lock_guard lock(mutex);
      steps.push_back(std::move(step));
    };
    const bool done = runInParts(
        kCount, ahead, [&](size_t k) { note("lead " + std::to_string(k)); },
        [&](size_t k) {
          // Long enough that the other thread gets parts too.
          std::this_thread::sleep_for(std::chrono::microseconds(200));
          note("make " + std::to_string(k));
          std::lock_guard lock(mutex);
          mostWaiting = std::max(mostWaiting, ++made - taken);
        },
        [&](size_t k) {
          note("take " + std::to_string(k));
          std::lock_guard lock(mutex);
          ++taken;
          return true;
        });
    EXPECT_TRUE(done);
    EXPECT_LE(mostWaiting, ahead);
    auto at = [&](const std::string& step) {
      return std::find(steps.begin(), steps.end(), step) - steps.begin();
    };
    for (size_t k = 0; k < kCount; ++k) {
      const std::string n = std::to_string(k);
      ASSERT_LT(at("lead " + n), at("make " + n)) << k;
      ASSERT_LT(at("make " + n), at("take " + n)) << k;
      if (k > 0) {
        const std::string before = std::to_string(k - 1);
        ASSERT_LT(at("lead " + before), at("lead " + n)) << k;
        ASSERT_LT(at("take " + before), at("take " + n)) << k;
      }
    }
  }
}

// A take that refuses ends the work: nothing after it is taken. A failure in a make on
// either thread goes up from the call.
TEST(RunInParts, StopsAtARefusedTakeOrAFailedMake) {
  std::atomic<size_t> takes = 0;
  EXPECT_FALSE(runInParts(
      100, 2, [](size_t) {}, [](size_t) {}, [&](size_t k) { return ++takes, k < 9; }));
  EXPECT_EQ(takes, 10u);

  for (const size_t failing : {size_t{0}, size_t{1}, size_t{57}}) {
    SCOPED_TRACE(failing);
    EXPECT_THROW(runInParts(
                     100, 2, [](size_t) {},
                     [&](size_t k) {
                       if (k == failing) throw std::runtime_error("make");
                     },
                     [](size_t) { return true; }),
                 std::runtime_error);
  }
}

}  // namespace
}  // namespace drill
