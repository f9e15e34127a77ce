#pragma once
// The objects an animator's curves animate, found by path below the animator's object, and
// the writing of sampled values into their transforms, graphics and active flags.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

namespace engine {

class AnimatorController;
class GameObject;

class AnimationTargets {
public:
    using SpriteResolver = std::function<std::shared_ptr<Sprite>(const std::string&)>;

    // Forgets the objects found for the previous controller.
    void Reset(const AnimatorController* controller);
    void SetSpriteResolver(SpriteResolver resolver);

    // Writes the curve's value at the clip time. A path that leads to no object, or an
    // object without the animated component, is skipped: templates may leave parts out.
    // Sprite curves wait for a resolver.
    void Write(GameObject& root, const AnimatorController& controller, const AnimationCurve& curve,
               float time);

private:
    GameObject* Find(GameObject& root, const AnimatorController& controller, int target);
    void WriteSprite(GameObject& object, const AnimatorController& controller,
                     const std::string& spriteName);

    std::vector<Ref<GameObject>> found_;
    SpriteResolver spriteResolver_;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites_;
};

}  // namespace engine
