#pragma once
// What a run cost, for anyone to see without tools: the time each frame took from its input to
// its picture (pacing left out), and the processor time the whole process used against the
// wall-clock time it ran.

#include <chrono>
#include <string>
#include <vector>

namespace game {

class RunStats {
public:
    RunStats();

    void BeginFrame();
    void EndFrame();
    // "frames N: p50 A ms, p99 B ms, max C ms; cpu D s in E s (F% of a core)".
    std::string Summary() const;

private:
    using Clock = std::chrono::steady_clock;

    static double CpuSeconds();

    Clock::time_point start_;
    double cpuAtStart_ = 0;
    Clock::time_point frameStart_;
    bool inFrame_ = false;
    std::vector<double> frameMs_;
};

}  // namespace game
