#pragma once
// Shows a skeleton on an interface object: one child object per bone, in the bones' hierarchy,
// and an image per slot, drawn in slot order; plays the skeleton's named animations a number
// of times. The armature's origin is its object's pivot.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/ArmatureAnimationState.h"
#include "engine/anim/ArmatureData.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class Image;
class RectTransform;

class Armature : public Component {
public:
    // Gives the sprite of a name that the armature file uses, or null when there is none.
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string&)>;

    // Replaces what the armature shows with the data in its setup pose; null shows nothing. A
    // sprite the resolver cannot give is logged once and its slots draw nothing.
    void SetData(std::shared_ptr<ArmatureData> data, SpriteResolver resolver);
    // Parses an armature file's text and shows it; a file that does not parse is logged as
    // "Armature <file>: <reason>" and nothing is shown.
    bool ParseData(std::string_view json, const std::string& fileName, SpriteResolver resolver);
    // The same for a file on disk, named by its path.
    bool LoadData(const std::string& path, SpriteResolver resolver);
    const std::shared_ptr<ArmatureData>& data() const { return data_; }

    // The armature's name from its data; the object's name while it has none. It hides
    // Component::name(), which is always the object's name.
    const std::string& name() const;
    // In file order.
    std::vector<std::string> animationNames() const;
    bool HasAnimation(std::string_view animationName) const;
    // Empty without data or animations.
    const std::string& defaultAnimationName() const;

    // Plays the animation `times` times (0 = endless) from its start, replacing the one that
    // was playing. Null for an unknown name or a negative count, with an error logged.
    std::shared_ptr<ArmatureAnimationState> Play(const std::string& animationName, int times);
    // The state of the animation played last, or null.
    const std::shared_ptr<ArmatureAnimationState>& animationState() const { return state_; }
    // Stops the animation and keeps its pose.
    void StopAll();
    // Stops the animation and goes back to the setup pose.
    void Reset();

    float timeScale() const { return timeScale_; }
    // Negative scales count as 0.
    void SetTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }

    // The object of a bone or the image of a slot, or null.
    GameObject* boneObject(std::string_view boneName) const;
    Image* slotImage(std::string_view slotName) const;

protected:
    void Update() override;
    void OnDestroy() override;

private:
    // A bone's placement relative to the armature's origin: x' = a x + c y + tx,
    // y' = b x + d y + ty.
    struct Matrix {
        float a = 1;
        float b = 0;
        float c = 0;
        float d = 1;
        float tx = 0;
        float ty = 0;
    };

    // Where the armature is in messages: its file, or its object's name without data.
    const std::string& Label() const;
    void Clear();
    bool Build(const SpriteResolver& resolver);
    bool Show(std::shared_ptr<ArmatureData> data, const std::string& error,
              SpriteResolver resolver);
    // Sets every bone and slot for a time of the animation, or the setup pose without one.
    void ApplyPose(const ArmatureAnimationData* animation, float time);
    // Moves the bone objects to pose_ and works out where each bone lies on the armature.
    void PlaceBones();
    void PoseSlots(const ArmatureAnimationData* animation, float time);

    std::shared_ptr<ArmatureData> data_;
    // Indexed like the data's bones and slots.
    std::vector<Ref<RectTransform>> bones_;
    std::vector<Ref<Image>> slots_;
    // The objects this armature made directly under its own, to take away on a new SetData.
    std::vector<Ref<GameObject>> built_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
    std::shared_ptr<ArmatureAnimationState> state_;
    float timeScale_ = 1;
    // Working space of ApplyPose, kept to spare allocations every frame.
    std::vector<ArmatureTransform> pose_;
    std::vector<Matrix> placement_;
    std::vector<float> slotAlpha_;
    std::vector<const std::string*> slotSprite_;
    // The sprite name each slot shows, so that a sprite is looked up only when it changes.
    std::vector<const std::string*> shownSprite_;
};

}  // namespace engine
