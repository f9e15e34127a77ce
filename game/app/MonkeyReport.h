#pragma once
// What a monkey run saw, for the one line it logs at its end: its frames, the scenes it
// reached, its longest frame, and the resident memory at its start and end.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

class MonkeyReport {
public:
    using Clock = std::chrono::steady_clock;

    // Called after every frame the monkey played, with the scene it showed.
    void OnFrame(const std::string& scene, Clock::time_point now);
    std::string Summary(int64_t gestures) const;
    double longestFrameMs() const { return longestMs_; }
    const std::vector<std::string>& scenesVisited() const { return scenes_; }

    // The process's resident memory now and at its highest, in MB; 0 where /proc does not tell.
    static double ResidentMegabytes();
    static double PeakResidentMegabytes();

private:
    int64_t frames_ = 0;
    // In the order they first came.
    std::vector<std::string> scenes_;
    std::string scene_;
    int64_t sceneChanges_ = 0;
    std::optional<Clock::time_point> last_;
    double longestMs_ = 0;
    int64_t longestFrame_ = 0;
    std::string longestScene_;
    double startMegabytes_ = 0;
};

}  // namespace game
