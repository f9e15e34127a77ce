#include "game/app/LobbyTutorialBuilder.h"

#include "engine/core/Templates.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/tutorial/LobbyTutorialAnimationController.h"
#include "game/tutorial/LobbyTutorialController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

// Where the frozen carousel's middle book stands on the lobby's canvas; the hand goes there
// only when the book cannot be found by name.
constexpr engine::Vector2 kMiddleBook{0, -90};

}  // namespace

void LobbyTutorialBuilder::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template LobbyTutorialBuilder::Template() {
    return engine::Template{kTemplateBuilder, kTemplateBuilder, {}};
}

engine::GameObject* LobbyTutorialBuilder::Build(engine::GameObject* parent) {
    // Built inactive and woken whole, so that the controller subscribes with its parts in place.
    engine::GameObject* root = UiLayout::Stretched(kTemplateBuilder, parent);
    root->SetActive(false);
    engine::Armature* hand = TutorialHandBuilder::Build(root, {0.5f, 0.5f}, kMiddleBook);
    auto* animation = root->AddComponent<LobbyTutorialAnimationController>();
    animation->pointerArma = hand;
    animation->targetName = kTarget;
    root->AddComponent<LobbyTutorialController>()->animController = animation;
    root->SetActive(true);
    return root;
}

}  // namespace game
