/*
 * Runs jobs on a fixed set of background threads that take them from one mutex-guarded queue. The
 * first Run starts the threads; destroying the static pool at exit drops the waiting jobs and
 * joins each thread once its current job has ended.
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

    void Add(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

private:
    void Work() {
        for (;;) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                // The predicate covers spurious wake-ups and jobs added before this thread began
                // to wait.
                wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
                if (stopping_) {
                    return;
                }
                job = std::move(jobs_.front());
                jobs_.pop_front();
            }
            // Called without the lock, so other threads can add and take jobs meanwhile. An
            // exception leaving a job would terminate the process.
            job();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void WorkerPool::Run(std::function<void()> job) {
    static Pool pool;
    pool.Add(std::move(job));
}

}  // namespace engine
