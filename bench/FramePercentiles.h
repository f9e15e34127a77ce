#pragma once
// The median and 99th percentile of frame times, kept by benchmark name so that the summary
// after the run can set them against each other.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <vector>

struct Percentiles {
    double p50 = 0;
    double p99 = 0;
};

inline std::map<std::string, Percentiles>& Results() {
    static std::map<std::string, Percentiles> results;
    return results;
}

// Sorts the frames in place.
inline void RecordPercentiles(const std::string& name, std::vector<double>& frames) {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    auto at = [&](double q) {
        return frames[std::min(frames.size() - 1, static_cast<size_t>(q * frames.size()))];
    };
    Results()[name] = {at(0.5), at(0.99)};
}

// Times each iteration's frame and records its percentiles under name.
template <class Frame>
void MeasureFrames(benchmark::State& state, const std::string& name, Frame frame) {
    std::vector<double> frames;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        frame();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    RecordPercentiles(name, frames);
}
