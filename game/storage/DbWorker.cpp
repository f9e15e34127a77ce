/*
 * Queues jobs for one background thread and lends the same exclusive slot to callers that need
 * their work done on their own thread. The queue, the stop flag and the busy flag share one mutex;
 * the worker loop and RunNow both claim busy_ under it and let the mutex go while the work itself
 * runs. One condition variable serves the loop, RunNow and Flush, so a state change wakes all
 * waiters and each tests its own condition again.
 */
#include "game/storage/DbWorker.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"

namespace game {
namespace {

// Set on a thread while it holds the connection: the worker inside a job, a caller in RunNow.
constinit thread_local bool holding = false;

class Worker {
public:
    // The loop leaves only when stopping_ is set and the queue is empty, so the join lasts until
    // the remaining jobs have run.
    ~Worker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        if (thread_.joinable()) {
            thread_.join();
        }
    }

    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(std::move(job));
            if (!thread_.joinable()) {
                thread_ = std::thread([this] { Work(); });
            }
        }
        changed_.notify_all();
    }

    void RunNow(const std::function<void()>& work) {
        // Waiting here would deadlock: this very thread holds the slot and could not free it until
        // the wait ended.
        if (holding) {
            work();
            return;
        }
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
            busy_ = true;
        }
        holding = true;
        Run(work);
        holding = false;
        Release();
    }

    void Flush() {
        if (holding) {
            return;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
    }

private:
    void Work() {
        holding = true;
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] { return !busy_ && (stopping_ || !jobs_.empty()); });
            if (jobs_.empty()) {
                return;
            }
            std::function<void()> job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            Run(job);
            // Destroys what the job captured outside the mutex and before busy_ falls, so Flush
            // returns only once the captures are gone.
            job = nullptr;
            lock.lock();
            busy_ = false;
            changed_.notify_all();
        }
    }

    void Release() {
        {
            std::lock_guard lock(mutex_);
            busy_ = false;
        }
        changed_.notify_all();
    }

    // A failing job must not take the thread, and the jobs behind it, with it.
    static void Run(const std::function<void()>& work) {
        try {
            work();
        } catch (const std::exception& error) {
            engine::Log::Exception(error);
        }
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void DbWorker::Post(std::function<void()> job) {
    TheWorker().Post(std::move(job));
}

void DbWorker::RunNow(const std::function<void()>& work) {
    TheWorker().RunNow(work);
}

void DbWorker::Flush() {
    TheWorker().Flush();
}

}  // namespace game
