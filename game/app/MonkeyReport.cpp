/*
 * Keeps running totals of a soak run and turns them into one line of text. OnFrame has to see the
 * frames in order, since its first call records the starting memory and each later one is timed
 * against the call before it. Summary changes nothing and reads the memory figures afresh, so its
 * "at end" is the moment it is called.
 */
#include "game/app/MonkeyReport.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace game {

namespace {

constexpr double kMegabyte = 1024.0 * 1024.0;

std::string Fixed(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    return buffer;
}

}  // namespace

void MonkeyReport::OnFrame(const std::string& scene, Clock::time_point now) {
    ++frames_;
    if (frames_ == 1) {
        startMegabytes_ = ResidentMegabytes();
    }
    // Going from A to B and back to A counts two changes but lists two scenes, as the first scene
    // is no change.
    if (scene != scene_) {
        if (!scene_.empty()) {
            ++sceneChanges_;
        }
        scene_ = scene;
        if (std::find(scenes_.begin(), scenes_.end(), scene) == scenes_.end()) {
            scenes_.push_back(scene);
        }
    }
    // The first frame has nothing to be timed against; on a tie the earlier frame stays the
    // longest.
    if (last_) {
        const double ms = std::chrono::duration<double, std::milli>(now - *last_).count();
        if (ms > longestMs_) {
            longestMs_ = ms;
            longestFrame_ = frames_;
            longestScene_ = scene;
        }
    }
    last_ = now;
}

std::string MonkeyReport::Summary(int64_t gestures) const {
    std::string visited;
    for (const std::string& scene : scenes_) {
        visited += (visited.empty() ? "" : ", ") + scene;
    }
    return "monkey: " + std::to_string(frames_) + " frames, " + std::to_string(gestures) +
           " gestures, " + std::to_string(sceneChanges_) + " scene changes, scenes visited " +
           visited + "; longest frame " + Fixed(longestMs_) + " ms (frame " +
           std::to_string(longestFrame_) + ", " + longestScene_ + "); resident memory " +
           Fixed(startMegabytes_) + " MB at start, " + Fixed(ResidentMegabytes()) + " MB at end, " +
           Fixed(PeakResidentMegabytes()) + " MB at most";
}

double MonkeyReport::ResidentMegabytes() {
    // Both figures are in pages, total size first: 512 resident pages of 4096 bytes give 2 MB.
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    if (!(statm >> pages >> resident)) {
        return 0;
    }
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / kMegabyte;
}

double MonkeyReport::PeakResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == "VmHWM:") {
            double kilobytes = 0;
            // The kernel states this value in kB, so 204800 becomes 200 MB.
            return status >> kilobytes ? kilobytes * 1024.0 / kMegabyte : 0;
        }
    }
    return 0;
}

}  // namespace game
