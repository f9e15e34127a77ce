#include "game/app/CatalogSceneBuilder.h"

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/app/CatalogItemBuilder.h"
#include "game/app/ColoringSceneBuilder.h"
#include "game/app/LobbySceneBuilder.h"
#include "game/app/PersistentObject.h"
#include "game/app/ProceduralArt.h"
#include "game/audio/AudioScript.h"
#include "game/audio/PackageSounds.h"
#include "game/catalog/CatalogAdapter.h"
#include "game/catalog/CatalogAnimationController.h"
#include "game/catalog/CatalogButtonController.h"
#include "game/catalog/CatalogCellAnimation.h"
#include "game/catalog/CatalogController.h"
#include "game/catalog/CatalogInsideAnimationStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/lobby/TitleHandler.h"
#include "game/scenes/LoadSceneButtonController.h"
#include "game/ui/TextWrapper.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

constexpr Vector2 kReferenceResolution{2048, 1536};
constexpr float kSideRoom = 210;
constexpr float kTopRoom = 250;
constexpr float kBottomRoom = 30;
constexpr float kArrowSize = 170;
constexpr float kBackSize = 170;

// The title colours of the books, in the configuration's default order.
void EnsureElementStorage() {
    if (CatalogInsideAnimationStorage::Instance) {
        return;
    }
    auto* object = PersistentObject::Create("CatalogInsideAnimationStorage");
    auto* storage = object->AddComponent<CatalogInsideAnimationStorage>();
    for (const char* key : CatalogInsideAnimationStorage::kPlayOrder) {
        const std::string armature = std::string("element_") + key;
        storage->pictureElementAnimations.push_back({key, armature, PackageSounds::Load(armature)});
    }
    object->SetActive(true);
}

std::shared_ptr<engine::Sprite> BackSprite() {
    const auto path = engine::BundleStore::PackagePath(ColoringSceneBuilder::kArtBundle);
    std::string error = "no such file in the package";
    const auto bundle = path.empty() ? nullptr : engine::Bundle::OpenFile(path, error);
    const auto asset = bundle ? bundle->Load("button_back", error) : nullptr;
    if (!asset || !asset->sprite) {
        engine::Log::Warning("The catalog's back button has no picture: " + error);
        return nullptr;
    }
    return asset->sprite;
}

engine::Animator* AddUiAnimator(GameObject* object) {
    auto* animator = object->AddComponent<engine::Animator>();
    animator->SetController(CatalogCellAnimation::Controller());
    return animator;
}

engine::Button* RoundButton(const char* name, GameObject* canvas, Vector2 anchor, Vector2 position,
                            float size, const char* glyph) {
    GameObject* object = UiLayout::Element(name, canvas, anchor, anchor, position, {size, size});
    auto* disc = object->AddComponent<engine::Image>();
    disc->SetSprite(engine::Sprite::Create(ProceduralArt::Disc(256, Color::FromRgba(0xFFB300FF))));
    if (glyph) {
        GameObject* label = UiLayout::Stretched("Label", object);
        auto* text = label->AddComponent<engine::Text>();
        text->SetFont(engine::Fonts::BoldPath());
        text->SetFontSize(static_cast<int>(size * 0.5f));
        text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
        text->SetColor(Color::White());
        text->SetText(glyph);
        text->SetRaycastTarget(false);
    }
    return object->AddComponent<engine::Button>();
}

GameObject* BuildTitle(GameObject* canvas) {
    GameObject* plate =
        UiLayout::Element("CatalogTitle", canvas, {0.5f, 1}, {0.5f, 1}, {0, -125}, {900, 170});
    auto* image = plate->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(
        ProceduralArt::Gradient(4, 64, Color::FromRgba(0xFFFFFFFF), Color::FromRgba(0xFFF3E0FF))));
    image->SetRaycastTarget(false);
    GameObject* label = UiLayout::Stretched("Title", plate);
    auto* text = label->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(110);
    text->SetAlignment(engine::TextAnchor::MIDDLE_CENTER);
    text->SetRaycastTarget(false);
    auto* wrapper = label->AddComponent<TextWrapper>();
    auto* handler = plate->AddComponent<TitleHandler>();
    handler->container = &UiLayout::RectOf(plate);
    handler->titleUGUI = text;
    handler->titleTMP = wrapper;
    return plate;
}

CatalogController* BuildList(GameObject* canvas) {
    GameObject* viewport =
        UiLayout::Element("CatalogList", canvas, {0, 0}, {1, 1}, {0, (kBottomRoom - kTopRoom) / 2},
                          {-2 * kSideRoom, -kTopRoom - kBottomRoom});
    viewport->SetActive(false);
    auto* hitArea = viewport->AddComponent<engine::Image>();
    hitArea->SetColor(Color{1, 1, 1, 0});
    hitArea->SetDrawWithoutSprite(true);
    viewport->AddComponent<engine::RectMask>();
    viewport->AddComponent<engine::ScrollList>();
    auto* adapter = viewport->AddComponent<CatalogAdapter>();
    // Canvas units: the canvas matches the screen's height.
    const float canvasWidth = kReferenceResolution.y *
                              static_cast<float>(engine::DeviceInfo::screenWidth()) /
                              static_cast<float>(std::max(1, engine::DeviceInfo::screenHeight()));
    const Vector2 itemSize{canvasWidth - 2 * kSideRoom,
                           kReferenceResolution.y - kTopRoom - kBottomRoom};
    CatalogParams& params = adapter->Parameters;
    params.orientation = engine::ScrollListParams::Orientation::HORIZONTAL;
    params.itemSize = itemSize.x;
    // A swipe moves one book: the list settles on the nearest book without coasting past it.
    params.snapping = true;
    params.inertia = false;
    params.itemTemplate = [itemSize](GameObject& parent) {
        return CatalogItemBuilder::Build(parent, itemSize);
    };
    auto* controller = viewport->AddComponent<CatalogController>();
    controller->canvas = canvas->GetComponent<engine::Canvas>();
    controller->catalogAdapter = adapter;
    controller->tapSound = PackageSounds::Load("catalog_tap");
    viewport->SetActive(true);
    return controller;
}

}  // namespace

void CatalogSceneBuilder::Build(engine::Scene&) {
    LobbySceneBuilder::EnsureTitleStorage();
    EnsureElementStorage();
    GameObject* canvas = UiLayout::ScreenCanvas(kReferenceResolution);
    auto* sky = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* paper = sky->AddComponent<engine::Image>();
    paper->SetSprite(engine::Sprite::Create(
        ProceduralArt::Gradient(4, 256, Color::FromRgba(0x81D4FAFF), Color::FromRgba(0xFFF8E1FF))));
    paper->SetRaycastTarget(false);

    GameObject* title = BuildTitle(canvas);
    CatalogController* controller = BuildList(canvas);
    engine::Ref<CatalogController> target(controller);

    engine::Button* left =
        RoundButton("CatalogArrowLeft", canvas, {0, 0.5f},
                    {kSideRoom / 2, -(kTopRoom - kBottomRoom) / 2}, kArrowSize, "\xE2\x97\x80");
    left->gameObject()->AddComponent<CatalogButtonController>();
    left->AddClickListener([target] {
        if (target) {
            target->PrevTheme();
        }
    });
    engine::Button* right =
        RoundButton("CatalogArrowRight", canvas, {1, 0.5f},
                    {-kSideRoom / 2, -(kTopRoom - kBottomRoom) / 2}, kArrowSize, "\xE2\x96\xB6");
    right->gameObject()->AddComponent<CatalogButtonController>();
    right->AddClickListener([target] {
        if (target) {
            target->NextTheme();
        }
    });

    engine::Button* back =
        RoundButton("CatalogBack", canvas, {0, 1}, {140, -125}, kBackSize, nullptr);
    if (auto sprite = BackSprite()) {
        back->GetComponent<engine::Image>()->SetSprite(std::move(sprite));
    }
    auto* leave = back->gameObject()->AddComponent<LoadSceneButtonController>();
    leave->sceneType = SceneLoaderEvents::LOAD_LOBBY;
    leave->catalogController = controller;

    auto* animation = canvas->AddComponent<CatalogAnimationController>();
    for (GameObject* part : {title, left->gameObject(), right->gameObject(), back->gameObject()}) {
        animation->uiAnimators.emplace_back(AddUiAnimator(part));
    }
    canvas->SetActive(true);
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayBgLoop(PackageSounds::Load("music_catalog"));
    }
}

}  // namespace game
