// Work shared out over threads kept from one step to the next: every item
// runs once, work given from within work or from two threads at once still
// runs, and a failure reaches the caller without stopping later steps.
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

#include "walls/Parallel.h"

namespace {

// Sums k over count items, each item adding its own k once.
std::size_t SumOnThreads(std::size_t count) {
  std::vector<std::atomic<std::size_t>> runs(count);
  Walls::OnThreads(count, [&](std::size_t k) { runs[k] += k + 1; });
  std::size_t sum = 0;
  for (const auto& r : runs) sum += r.load();
  return sum;
}

std::size_t Expected(std::size_t count) { return count * (count + 1) / 2; }

TEST(WorkOnThreads, EveryItemRunsOnceStepAfterStep) {
  for (const std::size_t count : {0u, 1u, 2u, 3u, 64u, 1000u}) {
    for (int step = 0; step < 50; ++step) EXPECT_EQ(SumOnThreads(count), Expected(count)) << count;
  }
}

TEST(WorkOnThreads, WorkGivenFromWithinWorkOrFromTwoThreadsRuns) {
  std::vector<std::size_t> inner(8);
  Walls::OnThreads(inner.size(), [&](std::size_t k) { inner[k] = SumOnThreads(100 + k); });
  for (std::size_t k = 0; k < inner.size(); ++k) EXPECT_EQ(inner[k], Expected(100 + k));
  std::size_t a = 0;
  std::size_t b = 0;
  std::thread other([&] {
    for (int step = 0; step < 200; ++step) a += SumOnThreads(50);
  });
  for (int step = 0; step < 200; ++step) b += SumOnThreads(50);
  other.join();
  EXPECT_EQ(a, 200 * Expected(50));
  EXPECT_EQ(b, 200 * Expected(50));
}

TEST(WorkOnThreads, AFailureReachesTheCallerAndLaterStepsRun) {
  for (const std::size_t failing : {0u, 5u, 63u}) {
    EXPECT_THROW(Walls::OnThreads(64,
                                  [&](std::size_t k) {
                                    if (k == failing) throw std::runtime_error("failed");
                                  }),
                 std::runtime_error);
    EXPECT_EQ(SumOnThreads(64), Expected(64));
  }
}

} // namespace
