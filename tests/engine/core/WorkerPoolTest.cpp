#include "engine/core/WorkerPool.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "tests/support/WorkerHold.h"

namespace engine {
namespace {

class Recorder {
public:
    std::function<void()> Job(std::string name) {
        return [this, name = std::move(name)] {
            std::lock_guard lock(mutex_);
            ran_.push_back(name);
            changed_.notify_all();
        };
    }
    std::vector<std::string> WaitFor(size_t count) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this, count] { return ran_.size() >= count; });
        return ran_;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::string> ran_;
};

TEST(WorkerPoolTest, JobsRunFirstStartAheadOfWaitingJobsInTheirOwnOrder) {
    Recorder recorder;
    // Every worker busy while the jobs are posted; then one worker takes them in turn.
    WorkerHold hold(WorkerPool::kThreads);
    WorkerPool::Run(recorder.Job("bundle 1"));
    WorkerPool::Run(recorder.Job("bundle 2"));
    WorkerPool::RunFirst(recorder.Job("page region"));
    WorkerPool::RunFirst(recorder.Job("page outline"));
    WorkerPool::Run(recorder.Job("bundle 3"));
    hold.ReleaseOne();
    EXPECT_EQ(recorder.WaitFor(5), (std::vector<std::string>{"page region", "page outline",
                                                             "bundle 1", "bundle 2", "bundle 3"}));
}

}  // namespace
}  // namespace engine
