/*
 * Worker threads take job indices from a shared counter until the jobs run out or one has failed;
 * RunAll joins them all before it returns, so the jobs may refer to the caller's variables.
 */
#include "content/builder/extras/ParallelJobs.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

bool ParallelJobs::RunAll(const std::vector<Job>& jobs, unsigned workers, std::string& error) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::mutex errorMutex;
    std::string firstError;

    const auto work = [&] {
        while (!failed.load()) {
            // Atomic, so no two workers get the same job.
            const size_t index = next.fetch_add(1);
            if (index >= jobs.size()) {
                return;
            }
            std::string jobError;
            if (!jobs[index](jobError)) {
                const std::lock_guard lock(errorMutex);
                // Only the first failure gets past this, so a later one cannot replace its reason.
                if (!failed.exchange(true)) {
                    firstError = std::move(jobError);
                }
            }
        }
    };

    // The upper bound stays at least 1, as clamp needs; without jobs a single thread starts and
    // returns at once.
    const size_t count = std::clamp<size_t>(workers, 1, std::max<size_t>(jobs.size(), 1));
    std::vector<std::thread> threads;
    threads.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        threads.emplace_back(work);
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    if (failed.load()) {
        error = std::move(firstError);
        return false;
    }
    return true;
}

unsigned ParallelJobs::DefaultWorkers() {
    // hardware_concurrency may return 0, which gives 2 workers; from 7 cores on it is 8.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    return std::min(cores + 1, 8u);
}
