#pragma once
// The median and 99th percentile of frame times, kept by benchmark name so that the summary
// after the run can set them against each other.

#include <algorithm>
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
