/*
 * Maps elapsed time to an eased position; the caller passes the share from Advance to PositionAt.
 */
#include "engine/ui/SmoothScroll.h"

#include <algorithm>
#include <utility>

namespace engine {

SmoothScroll::SmoothScroll(unsigned generation, float from, float to, float duration,
                           std::function<bool(float)> onProgress, std::function<void()> onDone)
    : generation_(generation),
      from_(from),
      to_(to),
      duration_(std::max(0.0f, duration)),
      onProgress_(std::move(onProgress)),
      onDone_(std::move(onDone)) {}

float SmoothScroll::Advance(float deltaTime) {
    elapsed_ += deltaTime;
    // A zero duration is done on the first call, without dividing by it.
    return duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1;
}

float SmoothScroll::PositionAt(float progress) const {
    // Starts and ends with zero slope: 0.25 gives about 0.156, 0.5 gives 0.5.
    float eased = progress * progress * (3 - 2 * progress);
    return from_ + (to_ - from_) * eased;
}

}  // namespace engine
