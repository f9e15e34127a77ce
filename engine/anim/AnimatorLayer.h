#pragma once
// The parts of an animator controller's state machine: parameters, conditions, transitions,
// states and the layers that hold them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"

namespace engine {

enum class AnimatorParameterType { TRIGGER, BOOL };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::TRIGGER;
    bool defaultBool = false;
};

struct AnimatorCondition {
    // Index into the controller's parameters.
    int parameter = 0;
    // A trigger condition holds while the trigger is set; a bool condition while the bool
    // has this value.
    bool value = true;
};

struct AnimatorTransition {
    // Index into the layer's states.
    int to = 0;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalised time of the source state.
    float exitTime = 1;
};

struct AnimatorState {
    std::string name;
    // Null for an empty state, which animates nothing.
    const AnimationClip* clip = nullptr;
    float speed = 1;
    bool loop = false;
    std::vector<AnimatorTransition> transitions;

    // Seconds of state time that make one normalised unit; an empty state counts one second.
    double Duration() const { return clip ? clip->length : 1.0; }
};

struct AnimatorLayer {
    std::string name;
    int defaultState = 0;
    std::vector<AnimatorState> states;
    // Checked before the current state's own transitions, from whatever state is current.
    std::vector<AnimatorTransition> anyStateTransitions;

    // -1 when the layer has no state of that name.
    int FindState(std::string_view stateName) const {
        for (size_t i = 0; i < states.size(); ++i) {
            if (states[i].name == stateName) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }
};

}  // namespace engine
