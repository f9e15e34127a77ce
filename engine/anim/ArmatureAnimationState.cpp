/*
 * Counts the seconds an animation has played in one running total and derives the repetition and
 * the time within it from that total. Armature advances it; Stop and completion both end playing,
 * but only completion pins the time to the duration.
 */
#include "engine/anim/ArmatureAnimationState.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// Frame times summed in floats must not miss the end of an animation by a rounding error.
constexpr double kEndTolerance = 1e-6;

}  // namespace

ArmatureAnimationState::ArmatureAnimationState(std::string name, int animationIndex, float duration,
                                               int playTimes, uint64_t startFrame)
    : name_(std::move(name)),
      animationIndex_(animationIndex),
      duration_(duration),
      playTimes_(playTimes),
      startFrame_(startFrame) {}

void ArmatureAnimationState::Advance(double seconds) {
    if (!playing_ || seconds <= 0) {
        return;
    }
    elapsed_ += seconds;
    if (playTimes_ > 0 && elapsed_ + kEndTolerance >= static_cast<double>(duration_) * playTimes_) {
        // Cuts off the overshoot: 0.5 seconds played 3 times ends at exactly 1.5.
        elapsed_ = static_cast<double>(duration_) * playTimes_;
        playing_ = false;
        completed_ = true;
    }
}

float ArmatureAnimationState::currentTime() const {
    if (completed_) {
        return duration_;
    }
    // With a duration of 0.5, 1.2 elapsed seconds are 2 repetitions and 0.2 into the third. The
    // tolerance can round up just before a boundary, hence the clamp at 0.
    double repetitions = std::floor((elapsed_ + kEndTolerance) / duration_);
    return static_cast<float>(std::max(0.0, elapsed_ - repetitions * duration_));
}

int ArmatureAnimationState::timesPlayed() const {
    if (completed_) {
        return playTimes_;
    }
    return static_cast<int>(std::floor((elapsed_ + kEndTolerance) / duration_));
}

}  // namespace engine
