/*
 * Sets up the burst object on a canvas and the template from which its stars are made. Build
 * registers the star template, then gives one object a pool and a controller whose list of pieces
 * comes from Views. Each piece refers to the template by name, so BuildStar runs only when a star
 * is instantiated.
 */
#include "game/app/FingerUpAnimBuilder.h"

#include <cmath>
#include <memory>
#include <numbers>

#include "engine/core/Templates.h"
#include "engine/platform/ObjectPool.h"
#include "engine/ui/Image.h"
#include "game/audio/PackageSounds.h"
#include "game/coloring/FingerUpAnimController.h"
#include "game/content/AnimationStorage.h"
#include "game/ui/UiLayout.h"

namespace game {

engine::GameObject* FingerUpAnimBuilder::Build(engine::GameObject* canvas) {
    // Build may run again for another canvas, while the template registration is global and needed
    // just once.
    if (!engine::Templates::Has(kStarBuilder)) {
        engine::Templates::Register(
            kStarBuilder,
            [](const nlohmann::json&, engine::GameObject* parent) { return BuildStar(parent); });
    }
    engine::GameObject* object = UiLayout::Element(kName, canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Kept inactive until the controller has its pieces and its sound, so that it does not wake
    // half filled.
    object->SetActive(false);
    object->AddComponent<engine::ObjectPool>();
    auto* controller = object->AddComponent<FingerUpAnimController>();
    controller->animsParams = Views();
    controller->fingerUpSound = PackageSounds::Load("finger_up");
    object->SetActive(true);
    return object;
}

std::vector<FingerUpAnimView> FingerUpAnimBuilder::Views() {
    std::vector<FingerUpAnimView> views;
    for (int i = 0; i < kPieces; ++i) {
        // Starts straight up and goes round in steps of 60 degrees: piece 0 flies to (0, 1), piece
        // 1 at 150 degrees to about (-0.87, 0.5), piece 3 to (0, -1). Pieces 0, 2 and 4 spin.
        const float angle = std::numbers::pi_v<float> / 2 +
                            2 * std::numbers::pi_v<float> * static_cast<float>(i) / kPieces;
        views.push_back({StarTemplate(), {std::cos(angle), std::sin(angle)}, i % 2 == 0});
    }
    return views;
}

engine::Template FingerUpAnimBuilder::StarTemplate() {
    return engine::Template{kStarBuilder, kStarBuilder, {}};
}

engine::GameObject* FingerUpAnimBuilder::BuildStar(engine::GameObject* parent) {
    auto* star = UiLayout::Element(kStarBuilder, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                   {kStarSize, kStarSize});
    auto* image = star->AddComponent<engine::Image>();
    // The next stroke may end right on a star; it must reach the page.
    image->SetRaycastTarget(false);
    image->SetPreserveAspect(true);
    // Without the storage, or when the animation cannot be had, the star is still returned, just
    // with no sprite set.
    if (AnimationStorage::Instance) {
        // The callback may run after the star has been destroyed, so it checks the reference
        // before it touches the image.
        engine::Ref<engine::Image> target(image);
        AnimationStorage::Instance->Get(
            kStarAnimation,
            [target](std::shared_ptr<const Animation> animation) {
                if (animation && target) {
                    target->SetSprite(animation->Sprite(kStarSprite));
                }
            },
            star);
    }
    return star;
}

}  // namespace game
