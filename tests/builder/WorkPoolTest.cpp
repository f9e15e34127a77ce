/*
 * Checks that the pool runs each numbered job once, and which job's reason it hands back on
 * failure.
 */
#include "builder/WorkPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <vector>

namespace builder {

namespace {

TEST(WorkPoolTest, RunsEveryJobOnce) {
    std::vector<std::atomic<int>> runs(50);
    std::string error;
    ASSERT_TRUE(WorkPool::Run(
        runs.size(), 4, [&](size_t i, std::string&) { return ++runs[i] > 0; }, error));
    for (const auto& count : runs) {
        EXPECT_EQ(count.load(), 1);
    }
    // The job would fail if it were called, so success shows that no jobs means no calls.
    EXPECT_TRUE(WorkPool::Run(
        0, 0, [](size_t, std::string&) { return false; }, error));
}

TEST(WorkPoolTest, AFailureStopsNewJobsAndNamesTheLowestFailedJob) {
    std::string error;
    // Jobs from 4 on would fail as well, with texts of their own, so the expected text shows both
    // that job 3 is named and that an exception's message serves as the reason.
    EXPECT_FALSE(WorkPool::Run(
        20, 1,
        [](size_t i, std::string& reason) {
            if (i == 3) {
                throw std::runtime_error("thrown at 3");
            }
            reason = "failed at " + std::to_string(i);
            return i < 3;
        },
        error));
    EXPECT_EQ(error, "thrown at 3");
}

}  // namespace

}  // namespace builder
