/*
 * Builds the tutorial's hand asleep and returns its armature at once, while the animation store
 * fills it in through a callback.
 */
#include "game/app/TutorialHandBuilder.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "game/content/AnimationStorage.h"
#include "game/ui/UiLayout.h"

namespace game {

engine::Armature* TutorialHandBuilder::Build(engine::GameObject* parent, engine::Vector2 anchor,
                                             engine::Vector2 position) {
    // With zero size, the object is just the point that the finger touches.
    engine::GameObject* hand = UiLayout::Element(kName, parent, anchor, anchor, position, {0, 0});
    hand->transform().SetLocalScale({kScale, kScale, 1});
    auto* armature = hand->AddComponent<engine::Armature>();
    hand->SetActive(false);
    if (!AnimationStorage::Instance) {
        engine::Log::Warning("The tutorial's hand has no animation store: it stays hidden");
        return armature;
    }
    // The callback may come after the hand is destroyed, so it holds a Ref and checks it. Without
    // animation data the armature is left as it was.
    engine::Ref<engine::Armature> target(armature);
    AnimationStorage::Instance->Get(
        kAnimation,
        [target](std::shared_ptr<const Animation> animation) {
            if (target && animation) {
                target->ParseData(animation->data, kAnimation, animation->Resolver());
            }
        },
        hand);
    return armature;
}

}  // namespace game
