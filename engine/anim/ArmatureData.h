#pragma once
// A skeleton read from an armature file: bones in a hierarchy, sprite slots hung on them and
// named keyframed animations; shared by every armature that shows it. The file format is
// described in docs/armature-format.md.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ArmatureTimeline.h"
#include "engine/core/Vector2.h"

namespace engine {

struct ArmatureBoneData {
    std::string name;
    // -1 for a bone hung on the armature's origin.
    int parent = -1;
    ArmatureTransform setup;
};

struct ArmatureSlotData {
    std::string name;
    int bone = 0;
    // Empty for a slot that shows nothing until an animation gives it a sprite.
    std::string sprite;
    // Where the bone's origin lies in the sprite's rectangle, 0..1 from its bottom-left.
    Vector2 pivot{0.5f, 0.5f};
    // The sprite's own pixel size when left out.
    std::optional<Vector2> size;
    float alpha = 1;
};

struct ArmatureAnimationData {
    std::string name;
    // Seconds; above zero.
    float duration = 1;
    std::vector<ArmatureBoneTimeline> bones;
    std::vector<ArmatureSlotTimeline> slots;
};

struct ArmatureData {
    // The file's "name", or the file name without its folder and extension.
    std::string name;
    // The file the data came from, for messages.
    std::string fileName;
    // Every sprite name that slots and keys use, so that they are resolved once.
    std::vector<std::string> sprites;
    // In file order; every parent is a bone of this list.
    std::vector<ArmatureBoneData> bones;
    // Bone indices with every parent before its children.
    std::vector<int> boneOrder;
    // In drawing order: later slots are drawn over earlier ones.
    std::vector<ArmatureSlotData> slots;
    // In file order.
    std::vector<ArmatureAnimationData> animations;
    // The animation played when none is named: the file's "defaultAnimation", or the first;
    // empty without animations.
    std::string defaultAnimation;

    // Null on failure, with "<file>: <reason>" in error; the reason names the culprit.
    [[nodiscard]] static std::shared_ptr<ArmatureData> Parse(std::string_view json,
                                                             const std::string& fileName,
                                                             std::string& error);
    // Reads the file and parses it; the path is the file name in messages.
    [[nodiscard]] static std::shared_ptr<ArmatureData> Load(const std::string& path,
                                                            std::string& error);

    // -1 when there is none of that name.
    int FindBone(std::string_view boneName) const;
    int FindSlot(std::string_view slotName) const;
    int FindAnimation(std::string_view animationName) const;
};

}  // namespace engine
