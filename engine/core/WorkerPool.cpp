/*
 * Keeps one process-wide pool whose threads sleep until a job is queued, then run it outside the
 * lock. Run and RunFirst both lead to Add, which uses a single deque: urgent jobs at the front,
 * ordinary ones behind. firsts_ marks the border, so it must change under the same lock as the
 * deque.
 */
#include "engine/core/WorkerPool.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace {

class Pool {
public:
    Pool() {
        for (unsigned i = 0; i < WorkerPool::kThreads; ++i) {
            threads_.emplace_back([this] { Work(); });
        }
    }

    // Jobs that have not begun are dropped, but join waits for one that has.
    ~Pool() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            jobs_.clear();
        }
        wake_.notify_all();
        for (auto& thread : threads_) {
            thread.join();
        }
    }

    void Add(std::function<void()> job, bool first) {
        {
            std::lock_guard lock(mutex_);
            if (first) {
                // With two urgent jobs waiting, firsts_ is 2, so the new one goes in at index 2.
                jobs_.insert(jobs_.begin() + static_cast<long>(firsts_++), std::move(job));
            } else {
                jobs_.push_back(std::move(job));
            }
        }
        wake_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
                if (firsts_ > 0) {
                    --firsts_;
                }
            }
            // Runs unlocked, so the job may itself post more. An exception that leaves it would
            // terminate the process.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    // How many of the jobs at the front of jobs_ came with RunFirst.
    size_t firsts_ = 0;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

namespace {

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void WorkerPool::Run(std::function<void()> job) {
    ThePool().Add(std::move(job), false);
}

void WorkerPool::RunFirst(std::function<void()> job) {
    ThePool().Add(std::move(job), true);
}

}  // namespace engine
