// Two pieces of work at once: both done when the call returns, and a failure in the
// one on this thread still waits for the other before it goes up.
#include "core/side_by_side.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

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

}  // namespace
}  // namespace drill
