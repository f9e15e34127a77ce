/*
 * Runs real child processes to check how arguments, output, exit status and start failures pass
 * through the runner, then starts several from a worker pool. The programs used are printf and sh,
 * so both must be on the machine.
 */
#include "builder/extras/ProcessRunner.h"

#include <gtest/gtest.h>

#include <functional>

#include "builder/WorkPool.h"

namespace builder {

namespace {

TEST(ProcessRunnerTest, PassesEveryArgumentUnchangedWithoutAShell) {
    // A shell would split, expand or execute these texts; the empty string and the newline would
    // be lost or changed by careless joining.
    const std::vector<std::string> texts{R"(say "hi" & 'bye')",
                                         "a; rm -rf /tmp/nothing-here",
                                         "$(echo injected) `id` $HOME",
                                         "-starts-with-a-dash",
                                         "",
                                         "line\nbreak * ? [x]"};
    // printf repeats its format for each remaining argument, so the brackets show where each one
    // begins and ends: the empty text must come out as "<>".
    std::vector<std::string> argv{"printf", "<%s>"};
    argv.insert(argv.end(), texts.begin(), texts.end());
    std::string output;
    std::string error;
    ASSERT_TRUE(ProcessRunner::Run(argv, &output, error)) << error;
    std::string expected;
    for (const std::string& text : texts) {
        expected += "<" + text + ">";
    }
    EXPECT_EQ(output, expected);
}

TEST(ProcessRunnerTest, ReportsTheExitStatusAndStandardError) {
    std::string error;
    EXPECT_FALSE(ProcessRunner::Run({"sh", "-c", "echo broken >&2; exit 3"}, nullptr, error));
    // The newline that echo adds is trimmed from the message.
    EXPECT_EQ(error, "sh exited with status 3: broken");
}

TEST(ProcessRunnerTest, ReportsAProgramThatCannotStart) {
    std::string error;
    EXPECT_FALSE(ProcessRunner::Run({"colorbook-no-such-program"}, nullptr, error));
    EXPECT_NE(error.find("cannot start colorbook-no-such-program"), std::string::npos) << error;
    EXPECT_FALSE(ProcessRunner::Run({}, nullptr, error));
}

TEST(ProcessRunnerTest, ProcessesRunSideBySideOnAWorkPoolAndReportTheFailure) {
    std::vector<std::function<bool(std::string&)>> jobs;
    // The vector has its full size before any job takes an element's address, and each job writes
    // only its own element, so no lock is needed.
    std::vector<std::string> outputs(12);
    for (size_t i = 0; i < outputs.size(); ++i) {
        jobs.push_back([&outputs, i](std::string& error) {
            return ProcessRunner::Run({"printf", "%s", std::to_string(i)}, &outputs[i], error);
        });
    }
    // The jobs are captured by reference, so the failing job appended later is seen by this same
    // function as index 12.
    const auto run = [&jobs](size_t index, std::string& error) { return jobs[index](error); };
    std::string error;
    ASSERT_TRUE(WorkPool::Run(jobs.size(), 3, run, error)) << error;
    for (size_t i = 0; i < outputs.size(); ++i) {
        EXPECT_EQ(outputs[i], std::to_string(i));
    }

    jobs.push_back([](std::string& jobError) {
        jobError = "job failed";
        return false;
    });
    EXPECT_FALSE(WorkPool::Run(jobs.size(), 3, run, error));
    EXPECT_EQ(error, "job failed");
}

}  // namespace

}  // namespace builder
