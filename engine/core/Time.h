#pragma once
// The frame clock: frame duration, scaled game time, time scale and the fixed step.

#include <cstdint>

namespace engine {

class Time {
public:
    static constexpr float fixedDeltaTime = 0.02f;

    // Game time of the current frame, scaled by timeScale.
    static float deltaTime() { return deltaTime_; }
    static double time() { return time_; }
    // Time that ignores timeScale; it advances by the frame time, which is fixed in headless
    // runs, so that real-time waits are deterministic there too.
    static float unscaledDeltaTime() { return unscaledDeltaTime_; }
    static double unscaledTime() { return unscaledTime_; }
    static double fixedTime() { return fixedTime_; }
    static float timeScale() { return timeScale_; }
    static void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    static uint64_t frameCount() { return frameCount_; }

    // Called by the frame loop only.
    static void BeginFrame(double frameSeconds);
    static bool NextFixedStep();
    static void Reset();

private:
    static inline float deltaTime_ = 0;
    static inline float unscaledDeltaTime_ = 0;
    static inline double time_ = 0;
    static inline double unscaledTime_ = 0;
    static inline double fixedTime_ = 0;
    static inline float timeScale_ = 1;
    static inline uint64_t frameCount_ = 0;
};

}  // namespace engine
