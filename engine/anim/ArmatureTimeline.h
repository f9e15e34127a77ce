#pragma once
// The keyframes of one bone or one slot in an armature animation, and their sampling at a time
// of the animation.

#include <string>
#include <vector>

namespace engine {

// How a value travels from a key to the next one.
enum class ArmatureEase { LINEAR, STEP, EASE_IN_OUT };

// A bone's placement in its parent bone: the setup pose, or a key's offset from it.
struct ArmatureTransform {
    float x = 0;
    float y = 0;
    // Degrees, counter-clockwise.
    float rotation = 0;
    float scaleX = 1;
    float scaleY = 1;

    bool operator==(const ArmatureTransform&) const = default;
};

struct ArmatureBoneKey {
    float time = 0;
    // Added to the setup position and rotation; the scales multiply the setup scales.
    ArmatureTransform offset;
    ArmatureEase ease = ArmatureEase::LINEAR;
};

struct ArmatureSlotKey {
    float time = 0;
    // Multiplies the slot's setup alpha.
    float alpha = 1;
    // Shown from this key on; empty keeps the sprite shown before it.
    std::string sprite;
    ArmatureEase ease = ArmatureEase::LINEAR;
};

struct ArmatureBoneTimeline {
    int bone = 0;
    // At least one, in strictly rising time order.
    std::vector<ArmatureBoneKey> keys;

    // The offset at a time: the first key's before it, the last key's after it.
    ArmatureTransform Sample(float time) const;
};

struct ArmatureSlotTimeline {
    int slot = 0;
    // At least one, in strictly rising time order.
    std::vector<ArmatureSlotKey> keys;

    float SampleAlpha(float time) const;
    // The sprite of the latest key at or before the time that names one; null when none does.
    const std::string* SpriteAt(float time) const;
};

// The eased fraction of the way from a key to the next one.
float ApplyArmatureEase(ArmatureEase ease, float fraction);

}  // namespace engine
