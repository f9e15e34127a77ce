#include "game/app/CatalogTutorialBuilder.h"

#include "engine/core/Templates.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/tutorial/CatalogAnimationTutorialController.h"
#include "game/tutorial/CatalogTutorialController.h"
#include "game/ui/UiLayout.h"

namespace game {

void CatalogTutorialBuilder::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template CatalogTutorialBuilder::Template() {
    return engine::Template{kTemplateBuilder, kTemplateBuilder, {}};
}

engine::GameObject* CatalogTutorialBuilder::Build(engine::GameObject* parent) {
    // Built inactive and woken whole, so that the controller subscribes with its parts in place;
    // the hand waits in the middle until the first page cell is found.
    engine::GameObject* root = UiLayout::Stretched(kTemplateBuilder, parent);
    root->SetActive(false);
    engine::Armature* hand = TutorialHandBuilder::Build(root, {0.5f, 0.5f}, {0, 0});
    auto* animation = root->AddComponent<CatalogAnimationTutorialController>();
    animation->pointerArma = hand;
    root->AddComponent<CatalogTutorialController>()->animController = animation;
    root->SetActive(true);
    return root;
}

}  // namespace game
