#include "game/app/GiftTutorialBuilder.h"

#include <memory>
#include <utility>
#include <vector>

#include "engine/anim/Armature.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Templates.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "game/app/TutorialHandBuilder.h"
#include "game/audio/PackageSounds.h"
#include "game/content/AnimationStorage.h"
#include "game/tutorial/GiftAnimationController.h"
#include "game/tutorial/GiftTutorialController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

struct Decoration {
    const char* name;
    const char* sprite;
    engine::Vector2 position;
    float size;
    bool rising;
};

// Close enough to the box to fit the narrowest canvas (a tall phone's is under 700 units wide).
constexpr Decoration kDecorations[] = {
    {"Sparkle", "gift_box_sparkle", {-230, 170}, 90, true},
    {"Sparkle", "gift_box_sparkle", {220, -60}, 70, true},
    {"Confetti", "gift_box_confetti", {-215, -150}, 110, false},
    {"Confetti", "gift_box_confetti", {225, 210}, 100, false},
};

// The fingertip on the front of the box, the hand above it.
constexpr engine::Vector2 kHandPosition{30, 0};

}  // namespace

void GiftTutorialBuilder::RegisterTemplate() {
    engine::Templates::Register(
        kTemplateBuilder,
        [](const nlohmann::json&, engine::GameObject* parent) { return Build(parent); });
}

engine::Template GiftTutorialBuilder::Template() {
    return engine::Template{kTemplateBuilder, kTemplateBuilder, {}};
}

engine::GameObject* GiftTutorialBuilder::Build(engine::GameObject* parent) {
    // Built inactive and woken whole, so that the controllers find their parts.
    engine::GameObject* root = UiLayout::Stretched(kName, parent);
    root->SetActive(false);
    // Taps anywhere reach the gift, which takes only those on the box; the root itself draws
    // nothing, so that a script sees it and taps its middle, the box.
    UiLayout::Stretched("TapArea", root)
        ->AddComponent<engine::Graphic>()
        ->SetColor(engine::Color::Clear());

    auto* anim = root->AddComponent<GiftAnimationController>();
    // Shown once their sprites arrive with the box's sheet.
    std::vector<std::pair<engine::Ref<engine::Image>, const char*>> decorations;
    for (const Decoration& decoration : kDecorations) {
        engine::GameObject* object =
            UiLayout::Element(decoration.name, root, {0.5f, 0.5f}, {0.5f, 0.5f},
                              decoration.position, {decoration.size, decoration.size});
        auto* image = object->AddComponent<engine::Image>();
        image->SetRaycastTarget(false);
        image->SetPreserveAspect(true);
        image->SetColor(engine::Color::Clear());
        (decoration.rising ? anim->upDownDecorations : anim->downUpDecorations)
            .emplace_back(&object->transform());
        decorations.emplace_back(image, decoration.sprite);
    }

    engine::GameObject* boxObject =
        UiLayout::Element("GiftBox", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBoxSize);
    engine::RectTransform& boxRect = UiLayout::RectOf(boxObject);
    boxRect.SetPivot({0.5f, 0});
    boxRect.SetAnchoredPosition({0, -kBoxSize.y / 2});
    auto* box = boxObject->AddComponent<engine::Armature>();
    anim->boxArma = box;

    engine::GameObject* zone =
        UiLayout::Element("ClickZone", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, kBoxSize);
    anim->pointerArma = TutorialHandBuilder::Build(root, {0.5f, 0.5f}, kHandPosition);

    auto* controller = root->AddComponent<GiftTutorialController>();
    controller->animController = anim;
    controller->clickZoneRT = &UiLayout::RectOf(zone);
    controller->boxShakeSound = PackageSounds::Load("box_shake");
    controller->boxGrowSound = PackageSounds::Load("box_grow");
    controller->boxUnpackSound = PackageSounds::Load("box_unpack");

    if (AnimationStorage::Instance) {
        anim->pendingArt = 2;
        auto arrived = [waiting = engine::Ref<GiftAnimationController>(anim)] {
            if (waiting) {
                --waiting->pendingArt;
            }
        };
        AnimationStorage::Instance->Get(
            kAnimation,
            [target = engine::Ref<engine::Armature>(box), decorations = std::move(decorations),
             arrived](std::shared_ptr<const Animation> animation) {
                if (animation && target) {
                    target->ParseData(animation->data, kAnimation, animation->Resolver());
                }
                for (const auto& [image, sprite] : decorations) {
                    if (animation && image) {
                        image->SetSprite(animation->Sprite(sprite));
                        image->SetColor(engine::Color::White());
                    }
                }
                arrived();
            },
            root);
        // The hand's own builder shows its sheet; this only hears that it has come.
        AnimationStorage::Instance->Get(
            TutorialHandBuilder::kAnimation,
            [arrived](const std::shared_ptr<const Animation>&) { arrived(); }, root);
    } else {
        engine::Log::Warning("The tutorial's gift has no animation store: the box stays hidden");
    }
    root->SetActive(true);
    return root;
}

}  // namespace game
