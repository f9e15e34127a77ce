/*
 * Gathers frame times and processor use and turns them into one line of text. The constructor
 * notes the wall clock and the processor time as starting points; BeginFrame and EndFrame bracket
 * each frame and add its length to a list, which Summary sorts and measures.
 */
#include "game/app/RunStats.h"

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>

namespace game {

namespace {

double Seconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6;
}

}  // namespace

RunStats::RunStats() : start_(Clock::now()), cpuAtStart_(CpuSeconds()) {}

// Adds user and system time over all the process's threads, so the share in Summary can pass 100%:
// 3 s used in 2 s reads 150%.
double RunStats::CpuSeconds() {
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return 0;
    }
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

void RunStats::BeginFrame() {
    frameStart_ = Clock::now();
    inFrame_ = true;
}

void RunStats::EndFrame() {
    // An end without a begin records nothing.
    if (!inFrame_) {
        return;
    }
    inFrame_ = false;
    frameMs_.push_back(
        std::chrono::duration<double, std::milli>(Clock::now() - frameStart_).count());
}

std::string RunStats::Summary() const {
    // Sorts a copy, leaving the recorded order alone.
    std::vector<double> sorted = frameMs_;
    std::sort(sorted.begin(), sorted.end());
    // With 150 frames, 0.5 picks index 75 and 0.99 index 148; the min keeps the index within the
    // list.
    auto at = [&](double q) {
        return sorted.empty()
                   ? 0.0
                   : sorted[std::min(sorted.size() - 1,
                                     static_cast<size_t>(q * static_cast<double>(sorted.size())))];
    };
    const double wall = std::chrono::duration<double>(Clock::now() - start_).count();
    const double cpu = CpuSeconds() - cpuAtStart_;
    char line[256];
    std::snprintf(line, sizeof line,
                  "frames %zu: p50 %.2f ms, p99 %.2f ms, max %.2f ms; cpu %.2f s in %.2f s (%.0f%% "
                  "of a core)",
                  sorted.size(), at(0.5), at(0.99), sorted.empty() ? 0.0 : sorted.back(), cpu, wall,
                  wall > 0 ? 100 * cpu / wall : 0.0);
    return line;
}

}  // namespace game
