/*
 * Pins the rule for skipping work: an output counts as fresh only if it exists, its inputs exist
 * and it is newer than they are.
 */
#include "builder/extras/OutputFreshness.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/TemporaryFolder.h"

namespace builder {

namespace {

TEST(OutputFreshnessTest, AnOutputIsUpToDateOnlyWhenNewerThanEveryInput) {
    TemporaryFolder folder;
    const auto input = folder.Write("in.json", "{}");
    const auto output = folder.Write("out.ogg", "x");
    const auto now = std::filesystem::file_time_type::clock::now();
    // Times are set explicitly, because two files written in quick succession could carry equal
    // timestamps.
    std::filesystem::last_write_time(input, now - std::chrono::seconds(10));
    std::filesystem::last_write_time(output, now);
    EXPECT_TRUE(OutputFreshness::IsUpToDate(output, {input}));
    std::filesystem::last_write_time(input, now + std::chrono::seconds(1));
    EXPECT_FALSE(OutputFreshness::IsUpToDate(output, {input}));
    // A missing output and a missing input both count as stale, and neither raises an exception.
    EXPECT_FALSE(OutputFreshness::IsUpToDate(folder.path() / "missing.ogg", {input}));
    EXPECT_FALSE(OutputFreshness::IsUpToDate(output, {folder.path() / "gone.json"}));
}

}  // namespace

}  // namespace builder
