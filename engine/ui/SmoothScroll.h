#pragma once
// A timed move of a recycling list's content from one position to another, easing in and out,
// with the callbacks that hear its progress and its arrival.

#include <functional>
#include <utility>

namespace engine {

class SmoothScroll {
public:
    // The generation tells a move apart from the one a callback may have started in its place.
    SmoothScroll(unsigned generation, float from, float to, float duration,
                 std::function<bool(float)> onProgress, std::function<void()> onDone);

    unsigned generation() const { return generation_; }
    // Adds the frame's time and gives the share of the way done, 0..1.
    float Advance(float deltaTime);
    float PositionAt(float progress) const;
    const std::function<bool(float)>& onProgress() const { return onProgress_; }
    std::function<void()> TakeOnDone() { return std::move(onDone_); }

private:
    unsigned generation_;
    float from_;
    float to_;
    float duration_;
    float elapsed_ = 0;
    std::function<bool(float)> onProgress_;
    std::function<void()> onDone_;
};

}  // namespace engine
