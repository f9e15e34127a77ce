#pragma once
// A call that an animation clip makes at a moment of its timeline, and the interface of the
// components that answer such calls by the function's name.

#include <string>

namespace engine {

struct AnimationEvent {
    std::string functionName;
    // Seconds into the clip.
    float time = 0;
    std::string stringParameter;
    int intParameter = 0;
    float floatParameter = 0;
};

// Implemented by components that take animation events; the animator offers every event to
// every receiver on its own object.
class IAnimationEventReceiver {
public:
    virtual ~IAnimationEventReceiver() = default;
    // Whether this receiver knows the event's function name.
    virtual bool OnAnimationEvent(const AnimationEvent& event) = 0;
};

}  // namespace engine
