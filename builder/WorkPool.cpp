/*
 * Hands out job numbers from one shared atomic counter to a set of threads, the caller's among
 * them. Numbers are claimed in rising order, and a claimed job runs even if another fails
 * meanwhile. So no job below the reported failure was skipped.
 */
#include "builder/WorkPool.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace builder {

bool WorkPool::Run(size_t count, unsigned threads, const Job& job, std::string& error) {
    if (threads == 0) {
        threads = std::max(1u, std::thread::hardware_concurrency());
    }
    // Never more threads than jobs, yet at least one: 3 jobs with 8 threads asked for use 3, two
    // of them started below.
    threads = unsigned(std::min<size_t>(threads, std::max<size_t>(count, 1)));
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex mutex;
    size_t failedIndex = count;
    std::string firstError;

    auto work = [&] {
        while (!failed.load()) {
            const size_t index = next.fetch_add(1);
            if (index >= count) {
                return;
            }
            std::string reason;
            bool done = false;
            try {
                done = job(index, reason);
            } catch (const std::exception& exception) {
                reason = exception.what();
            }
            if (!done) {
                std::lock_guard lock(mutex);
                // A lower number can fail later than a higher one, so the lowest is kept.
                if (index < failedIndex) {
                    failedIndex = index;
                    firstError = reason;
                }
                failed = true;
            }
        }
    };
    std::vector<std::thread> pool;
    for (unsigned i = 1; i < threads; ++i) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread& thread : pool) {
        thread.join();
    }
    if (failed) {
        error = firstError;
        return false;
    }
    return true;
}

unsigned WorkPool::ProcessThreads() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    // 4 cores give 5 threads, 16 give 8.
    return std::min(cores + 1, 8u);
}

}  // namespace builder
