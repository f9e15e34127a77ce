#pragma once
// Key frames of one property of one object below an animator, and their interpolation.

#include <string>
#include <vector>

namespace engine {

enum class AnimatedProperty {
    POSITION_X,
    POSITION_Y,
    SCALE_X,
    SCALE_Y,
    ROTATION,
    ALPHA,
    SPRITE,
    ACTIVE
};

// How the value travels from a key to the next one.
enum class KeyEase { LINEAR, STEP, EASE_IN_OUT };

struct AnimationKey {
    float time = 0;
    // Numbers, and 0 or 1 for the active flag.
    float value = 0;
    // The sprite name of a sprite key; empty clears the image's sprite.
    std::string sprite;
    KeyEase ease = KeyEase::LINEAR;
};

struct AnimationCurve {
    // Index into the controller's target paths.
    int target = 0;
    AnimatedProperty property = AnimatedProperty::POSITION_X;
    // At least one, in time order.
    std::vector<AnimationKey> keys;

    // The value at a time of the clip: the first key's before it, the last key's after it.
    float Evaluate(float time) const;
    // The key in effect at a time under step interpolation.
    const AnimationKey& KeyAt(float time) const;

    static bool IsStepOnly(AnimatedProperty property) {
        return property == AnimatedProperty::SPRITE || property == AnimatedProperty::ACTIVE;
    }
};

}  // namespace engine
