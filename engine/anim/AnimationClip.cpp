/*
 * Maps the unwrapped time of a state onto one clip's timeline, and finds the events that a step of
 * that time passes over.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::LocalTime(double stateTime, bool looping) const {
    if (looping) {
        return static_cast<float>(std::fmod(stateTime, static_cast<double>(length)));
    }
    return static_cast<float>(std::min(stateTime, static_cast<double>(length)));
}

void AnimationClip::CollectEvents(double from, double to, bool includeFrom, bool looping,
                                  std::vector<const AnimationEvent*>& out) const {
    auto inWindow = [&](double at) {
        return (at > from || (includeFrom && at == from)) && at <= to;
    };
    if (!looping) {
        for (const AnimationEvent& event : events) {
            if (inWindow(event.time)) {
                out.push_back(&event);
            }
        }
        return;
    }
    const double span = length;
    // Event times are shifted by whole passes before they are compared. With length 2 and an event
    // at 0.5, a step from 1.9 to 4.6 covers passes 0 to 2 and yields the event twice, at 2.5 and
    // 4.5.
    const double firstPass = std::floor(from / span);
    const double lastPass = std::floor(to / span);
    for (double pass = firstPass; pass <= lastPass; ++pass) {
        for (const AnimationEvent& event : events) {
            if (inWindow(pass * span + event.time)) {
                out.push_back(&event);
            }
        }
    }
}

}  // namespace engine
