#pragma once
// A named timeline: property curves and the events it calls, played once or in a loop.

#include <string>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

struct AnimationClip {
    std::string name;
    // Seconds, above 0.
    float length = 1;
    bool loop = false;
    std::vector<AnimationCurve> curves;
    // In time order; events at the same time keep their authored order.
    std::vector<AnimationEvent> events;

    // The clip time shown at a time of a state: wrapped when looping, held at the end
    // otherwise.
    float LocalTime(double stateTime, bool looping) const;
    // The events that happen between two state times, in order: after `from` (or at it when
    // `includeFrom`) up to and including `to`. A looping clip's events recur every pass.
    void CollectEvents(double from, double to, bool includeFrom, bool looping,
                       std::vector<const AnimationEvent*>& out) const;
};

}  // namespace engine
