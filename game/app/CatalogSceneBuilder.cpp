/*
 * Builds the book catalog's scene in code. CatalogLayout first turns the screen's size into canvas
 * units, in a wide or a tall variant, and the helpers place their parts by it. Build makes the
 * shared storages, the canvas and its background, then the title, the list and the buttons; the
 * CatalogController that BuildList returns is what the arrows and the back button are tied to. The
 * canvas is set active near the end, when its parts are wired to each other, and the music starts
 * after that.
 */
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
#include "engine/ui/CanvasScaler.h"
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
#include "game/ui/FitToParent.h"
#include "game/ui/TextWrapper.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;

// A wide screen is laid out against its full height, the arrows at the sides of the pages; a
// tall one against its full width, the arrows below the pages and the title beside the back
// button.
constexpr Vector2 kReferenceResolution{2048, 1536};
constexpr Vector2 kPortraitReferenceResolution{1536, 2048};
constexpr float kButtonSize = 170;
constexpr float kTitleHeight = 170;
constexpr float kTopRoom = 250;

struct CatalogLayout {
    bool portrait = false;
    Vector2 canvas;
    // Room left free around the list, in canvas units.
    float side = 210;
    float bottom = 30;
    // Anchored in the canvas's upper-left corner.
    Vector2 backPosition{140, -125};
    // Anchored in the canvas's top middle: the room the title may take.
    Vector2 titlePosition{0, -125};
    Vector2 titleSize;
    Vector2 arrowAnchorLeft{0, 0.5f};
    Vector2 arrowPosition;

    static CatalogLayout ForScreen(int width, int height) {
        CatalogLayout layout;
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height)
                                        : kReferenceResolution.x / kReferenceResolution.y;
        // A square screen counts as wide, and so does a height of 0, with the reference's 4:3
        // shape. The check on width keeps the tall branch from dividing by an aspect of 0.
        layout.portrait = height > width && width > 0;
        if (!layout.portrait) {
            layout.canvas = {kReferenceResolution.y * aspect, kReferenceResolution.y};
            // Clear of the back button on either side.
            layout.titleSize = {layout.canvas.x - 2 * (layout.backPosition.x + kButtonSize),
                                kTitleHeight};
            // The arrow stands in the middle of the side room, at x = 105, and at the middle of
            // the list rather than of the screen: 250 units free above the list and 30 below put
            // its centre 110 under the anchor.
            layout.arrowPosition = {layout.side / 2, -(kTopRoom - layout.bottom) / 2};
            return layout;
        }
        constexpr float kMargin = 24;
        // Here the width is the fixed side: a 1080 by 1920 screen has an aspect of 0.5625 and a
        // canvas about 2731 high.
        layout.canvas = {kPortraitReferenceResolution.x, kPortraitReferenceResolution.x / aspect};
        layout.side = kMargin;
        // Makes room for the arrows: two margins under them, their own 170 and one margin above,
        // 242 in all.
        layout.bottom = kButtonSize + 3 * kMargin;
        layout.backPosition = {kMargin + kButtonSize / 2, -125};
        const float titleLeft = 2 * kMargin + kButtonSize;
        layout.titleSize = {layout.canvas.x - titleLeft - kMargin, kTitleHeight};
        // The title's room lies between the back button and the right margin, so its middle is off
        // the canvas's middle by 97: on 1536 units it runs from 218 to 1512, centred at 865.
        layout.titlePosition = {(titleLeft - kMargin) / 2, -125};
        layout.arrowAnchorLeft = {0, 0};
        layout.arrowPosition = {2 * kMargin + kButtonSize, 2 * kMargin + kButtonSize / 2};
        return layout;
    }

    // Has to agree with the insets BuildList gives the viewport, since the cells are sized from
    // this value. A wide 2048 by 1536 canvas gives 1628 by 1256.
    Vector2 ListSize() const { return {canvas.x - 2 * side, canvas.y - kTopRoom - bottom}; }

    // The elements' scale against the cells the same screen would have held wide.
    float ElementScale(CatalogItemBuilder::Grid grid) const {
        if (!portrait) {
            return 1;
        }
        // The same screen turned on its side. A tall canvas has y above x, so the swapped sizes
        // give the wide layout and with it the 5 by 3 grid.
        const CatalogLayout wide =
            ForScreen(static_cast<int>(canvas.y), static_cast<int>(canvas.x));
        const Vector2 wideList = wide.ListSize();
        // A ratio of cell heights, above 1 when the tall grid's cells are the larger ones. The
        // grid passed in must be the one the items are built with.
        return CatalogItemBuilder::CellSize(ListSize(), grid).y /
               CatalogItemBuilder::CellSize(wideList, CatalogItemBuilder::GridFor(wideList, false))
                   .y;
    }
};

// The title colours of the books, in the configuration's default order.
void EnsureElementStorage() {
    // Each Build calls this; a storage already in place is left as it is, so the books are not
    // added twice.
    if (CatalogInsideAnimationStorage::Instance) {
        return;
    }
    auto* object = PersistentObject::Create("CatalogInsideAnimationStorage");
    auto* storage = object->AddComponent<CatalogInsideAnimationStorage>();
    for (const char* key : CatalogInsideAnimationStorage::kPlayOrder) {
        // One name serves both the armature and the sound: a key k gives element_k for each.
        const std::string armature = std::string("element_") + key;
        storage->pictureElementAnimations.push_back({key, armature, PackageSounds::Load(armature)});
    }
    object->SetActive(true);
}

// Opens the art bundle for a single picture and returns null when the package has no such file,
// the bundle does not open or the picture is not in it. Build then keeps the plain disc that
// RoundButton drew, so a missing picture costs a warning and not the button.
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

// Makes a disc with a button on it and leaves the press handling to the caller. A null glyph means
// no label, which the back button uses because its own picture replaces the disc. The glyph's font
// is half the button's size, 85 for a button of 170.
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

// The title's room, which the show and hide animate, holds the plate that grows with the book's
// name and shrinks again to fit the room.
GameObject* BuildTitle(GameObject* canvas, const CatalogLayout& layout) {
    GameObject* room = UiLayout::Element("CatalogTitle", canvas, {0.5f, 1}, {0.5f, 1},
                                         layout.titlePosition, layout.titleSize);
    GameObject* plate =
        UiLayout::Element("Plate", room, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, kTitleHeight});
    // FitToParent acts on the plate while Build puts the animator on the room, so fitting a long
    // name and showing or hiding the title stay on separate objects.
    plate->AddComponent<FitToParent>()->share = 1;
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
    return room;
}

// Makes the carousel and returns its controller. The viewport stays inactive while the adapter's
// parameters and the controller's references are filled in, so that its components wake with them
// in place.
CatalogController* BuildList(GameObject* canvas, const CatalogLayout& layout) {
    const Vector2 itemSize = layout.ListSize();
    // The position and size are insets from the full canvas: a side of 210, a bottom of 30 and a
    // top room of 250 take 420 off the width and 280 off the height, and move the centre down by
    // 110.
    GameObject* viewport = UiLayout::Element("CatalogList", canvas, {0, 0}, {1, 1},
                                             {0, (layout.bottom - kTopRoom) / 2},
                                             {-2 * layout.side, -kTopRoom - layout.bottom});
    viewport->SetActive(false);
    auto* hitArea = viewport->AddComponent<engine::Image>();
    // Invisible, but still there to be hit, so that a swipe can begin between the cells.
    hitArea->SetColor(Color{1, 1, 1, 0});
    hitArea->SetDrawWithoutSprite(true);
    viewport->AddComponent<engine::RectMask>();
    viewport->AddComponent<engine::ScrollList>();
    auto* adapter = viewport->AddComponent<CatalogAdapter>();
    const CatalogItemBuilder::Grid grid = CatalogItemBuilder::GridFor(itemSize, layout.portrait);
    CatalogParams& params = adapter->Parameters;
    params.orientation = engine::ScrollListParams::Orientation::HORIZONTAL;
    // An item is as wide as the viewport, so one book at rest fills the list.
    params.itemSize = itemSize.x;
    // A swipe moves one book: the list settles on the nearest book without coasting past it.
    params.snapping = true;
    params.inertia = false;
    params.elementScale = layout.ElementScale(grid);
    // The size and grid are captured by value because the template can be called long after
    // BuildList has returned.
    params.itemTemplate = [itemSize, grid](GameObject& parent) {
        return CatalogItemBuilder::Build(parent, itemSize, grid);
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
    const CatalogLayout layout = CatalogLayout::ForScreen(engine::DeviceInfo::screenWidth(),
                                                          engine::DeviceInfo::screenHeight());
    GameObject* canvas = UiLayout::ScreenCanvas(layout.portrait ? kPortraitReferenceResolution
                                                                : kReferenceResolution);
    if (layout.portrait) {
        // 0 ties the scale to the width, in step with ForScreen, which keeps a tall canvas 1536
        // units wide.
        canvas->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0);
    }
    auto* sky = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* paper = sky->AddComponent<engine::Image>();
    paper->SetSprite(engine::Sprite::Create(
        ProceduralArt::Gradient(4, 256, Color::FromRgba(0x81D4FAFF), Color::FromRgba(0xFFF8E1FF))));
    paper->SetRaycastTarget(false);

    GameObject* title = BuildTitle(canvas, layout);
    CatalogController* controller = BuildList(canvas, layout);
    engine::Ref<CatalogController> target(controller);

    // The right arrow mirrors the left one: same height, opposite edge, x negated. On a wide
    // screen that is {105, -110} and {-105, -110}.
    const Vector2 rightAnchor{1, layout.arrowAnchorLeft.y};
    const Vector2 rightPosition{-layout.arrowPosition.x, layout.arrowPosition.y};
    engine::Button* left = RoundButton("CatalogArrowLeft", canvas, layout.arrowAnchorLeft,
                                       layout.arrowPosition, kButtonSize, "\xE2\x97\x80");
    left->gameObject()->AddComponent<CatalogButtonController>();
    left->AddClickListener([target] {
        if (target) {
            target->PrevTheme();
        }
    });
    engine::Button* right = RoundButton("CatalogArrowRight", canvas, rightAnchor, rightPosition,
                                        kButtonSize, "\xE2\x96\xB6");
    right->gameObject()->AddComponent<CatalogButtonController>();
    right->AddClickListener([target] {
        if (target) {
            target->NextTheme();
        }
    });

    engine::Button* back =
        RoundButton("CatalogBack", canvas, {0, 1}, layout.backPosition, kButtonSize, nullptr);
    if (auto sprite = BackSprite()) {
        back->GetComponent<engine::Image>()->SetSprite(std::move(sprite));
    }
    // The back button gets no click listener here; this component is given the scene to load and
    // the catalog's controller instead.
    auto* leave = back->gameObject()->AddComponent<LoadSceneButtonController>();
    leave->sceneType = SceneLoaderEvents::LOAD_LOBBY;
    leave->catalogController = controller;

    // The list is not among these parts; its page cells carry animators of their own.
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
