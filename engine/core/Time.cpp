/*
 * Advances the scaled and unscaled clocks once per frame; NextFixedStep then lets fixed time catch
 * up with scaled time.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(double frameSeconds) {
    ++frameCount_;
    unscaledDeltaTime_ = static_cast<float>(frameSeconds);
    unscaledTime_ += frameSeconds;
    deltaTime_ = static_cast<float>(frameSeconds * timeScale_);
    time_ += frameSeconds * timeScale_;
}

// Meant to be called until false: a first frame of 0.05 s at scale 1 grants two steps, and the
// remaining 0.01 s carries over.
bool Time::NextFixedStep() {
    // A small tolerance keeps 0.02 + 0.02 + ... from losing a step to rounding.
    if (fixedTime_ + fixedDeltaTime > time_ + 1e-9) {
        return false;
    }
    fixedTime_ += fixedDeltaTime;
    return true;
}

void Time::Reset() {
    deltaTime_ = 0;
    unscaledDeltaTime_ = 0;
    time_ = 0;
    unscaledTime_ = 0;
    fixedTime_ = 0;
    timeScale_ = 1;
    frameCount_ = 0;
}

}  // namespace engine
