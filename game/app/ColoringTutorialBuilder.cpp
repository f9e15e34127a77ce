#include "game/app/ColoringTutorialBuilder.h"

#include "engine/core/Templates.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/tutorial/ColoringTutorialAnimationController.h"
#include "game/tutorial/ColoringTutorialController.h"
#include "game/ui/UiLayout.h"

namespace game {

void ColoringTutorialBuilder::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template ColoringTutorialBuilder::Template() {
    return engine::Template{kTemplateBuilder, kTemplateBuilder, {}};
}

engine::GameObject* ColoringTutorialBuilder::Build(engine::GameObject* parent) {
    // Woken whole, so that the controller subscribes with its hand in place, before the step
    // that made it sends its first prompts.
    engine::GameObject* root =
        UiLayout::Element(kTemplateBuilder, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    root->SetActive(false);
    // Every prompt puts the hand on what it points at.
    engine::Armature* hand = TutorialHandBuilder::Build(root, {0.5f, 0.5f}, {0, 0});
    auto* animation = root->AddComponent<ColoringTutorialAnimationController>();
    animation->pointerArma = hand;
    auto* controller = root->AddComponent<ColoringTutorialController>();
    controller->animController = animation;
    controller->handRT = &UiLayout::RectOf(hand->gameObject());
    root->SetActive(true);
    return root;
}

}  // namespace game
