/*
 * Builds the whole lobby scene in code: the run-wide book stores first, then the painted scenery,
 * then one interface group that holds the carousel, the title plate, the corner buttons and the
 * update button. The book keys feed both stores, one with title colours and one with figures and
 * sounds, so the two cover the same books when they are filled from the same list. A single
 * animator on the interface group fades everything in it together, while the scenery stays still
 * behind it. Most interactive parts are assembled switched off and switched on only once their
 * fields are set, and the carousel must exist before the title plate, which keeps a pointer to it.
 * The builder fires no animator trigger itself, so the interface stays hidden until SHOW is set
 * elsewhere.
 */
#include "game/app/LobbySceneBuilder.h"

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "game/app/PersistentObject.h"
#include "game/app/ProceduralArt.h"
#include "game/app/UpdateButtonBuilder.h"
#include "game/audio/AudioScript.h"
#include "game/audio/PackageSounds.h"
#include "game/content/ConfigStorage.h"
#include "game/lobby/AirshipAnim.h"
#include "game/lobby/BookAnimationStorage.h"
#include "game/lobby/HorizontalMainLobbyScroll.h"
#include "game/lobby/LightAnim.h"
#include "game/lobby/LobbyAnimationController.h"
#include "game/lobby/MainLobbyScrollAdapter.h"
#include "game/lobby/MainMenuMusicController.h"
#include "game/lobby/MenuItemController.h"
#include "game/lobby/ParentsButtonController.h"
#include "game/lobby/SunRaysRotatorAnim.h"
#include "game/lobby/TitleClickHandler.h"
#include "game/lobby/TitleHandler.h"
#include "game/lobby/TitleStorage.h"
#include "game/ui/FitToParent.h"
#include "game/ui/RichTextWrapper.h"
#include "game/ui/TextWrapper.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// All positions and sizes below are in these canvas units. The height is what counts: the carousel
// derives the real width from the screen's shape, so only 1536 holds on every screen.
constexpr Vector2 kReferenceResolution{2048, 1536};
// Items repeat every 540 units (500 + 40). A 440 frame leaves 30 free on each side of its item, so
// neighbouring frames stand 100 apart.
constexpr float kItemWidth = 500;
constexpr float kItemSpacing = 40;
// Centred 90 below the middle of a 1536 canvas, the strip spans 298 to 1058 from the bottom. That
// clears the corner buttons, whose top edge is at 240, and the title plate, whose lower edge is at
// 1246.
constexpr float kCarouselHeight = 760;
constexpr float kFrameSize = 440;
constexpr float kCornerButton = 180;

// The title plate's colour for each book, in the order of the default book list; the
// dinosaurs' and the monster's titles are drawn by the gradient label.
struct BookLook {
    // Compared exactly, case included, with the key from the book list.
    const char* key;
    // Red, green, blue, alpha from the highest byte down; an alpha of FF is opaque.
    uint32_t title;
    bool gradient;
};
// A row here only gives a book its look. Which books the lobby has comes from BookKeys, so a row
// without a matching key is never used.
constexpr BookLook kBookLooks[] = {
    {"animals", 0xE65100FF, false},    {"dinosaurs", 0x2E7D32FF, true},
    {"music", 0x6A1B9AFF, false},      {"water_world", 0x0277BDFF, false},
    {"princesses", 0xC2185BFF, false}, {"technics", 0x455A64FF, false},
    {"monster", 0x558B2FFF, true},     {"professions", 0xD84315FF, false},
};

// Returns null for a book without a row, and callers must handle that. The pointer leads into the
// constant table, so it stays valid for the whole run.
const BookLook* LookOf(const std::string& key) {
    for (const BookLook& look : kBookLooks) {
        if (key == look.key) {
            return &look;
        }
    }
    return nullptr;
}

// The lobby's interface fades and grows in, and fades away before a catalog opens. A state
// waiting for a trigger lasts as long as the transition the trigger starts, since the
// transition waits for the clip playing when it fires.
constexpr char kLobbyAnimator[] = R"({
  "parameters": [
    {"name": "SHOW", "type": "trigger"}, {"name": "REVERSED", "type": "trigger"},
    {"name": "HIDDEN", "type": "trigger"}, {"name": "IDLE", "type": "trigger"}
  ],
  "clips": [
    {"name": "Hidden", "length": 0.5, "loop": true,
     "curves": [{"path": "", "property": "alpha", "keys": [{"time": 0, "value": 0}]}]},
    {"name": "Appear", "length": 0.5,
     "curves": [
       {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
       {"path": "", "property": "scale.x",
        "keys": [{"time": 0, "value": 0.92, "ease": "easeInOut"}, {"time": 0.5, "value": 1}]},
       {"path": "", "property": "scale.y",
        "keys": [{"time": 0, "value": 0.92, "ease": "easeInOut"}, {"time": 0.5, "value": 1}]}
     ]},
    {"name": "Idle", "length": 0.4, "loop": true,
     "curves": [{"path": "", "property": "alpha", "keys": [{"time": 0, "value": 1}]}]},
    {"name": "Reversed", "length": 0.4,
     "curves": [
       {"path": "", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 0}]},
       {"path": "", "property": "scale.x", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 1.08}]},
       {"path": "", "property": "scale.y", "keys": [{"time": 0, "value": 1}, {"time": 0.4, "value": 1.08}]}
     ]}
  ],
  "layers": [
    {"name": "Base Layer", "defaultState": "HIDDEN",
     "states": [
       {"name": "HIDDEN", "clip": "Hidden",
        "transitions": [{"to": "Appear", "conditions": [{"parameter": "SHOW"}]}]},
       {"name": "Appear", "clip": "Appear",
        "transitions": [{"to": "Idle", "hasExitTime": true, "exitTime": 1}]},
       {"name": "Idle", "clip": "Idle"},
       {"name": "Reversed", "clip": "Reversed"}
     ],
     "anyState": [{"to": "Reversed", "conditions": [{"parameter": "REVERSED"}]}]}
  ]
})";

// The configured list wins when the config store exists; otherwise the built-in list keeps the
// lobby filled. Both stores copy the keys when they are made, so a list that changes later does
// not reach them through this code.
std::vector<std::string> BookKeys() {
    return ConfigStorage::Instance ? ConfigStorage::Instance->GetBookNames()
                                   : ConfigStorage::DefaultBookNames();
}

// The run-wide stores, made by the first lobby of the run.
void BuildStores() {
    // Kept apart from the figure store's check below, since the titles can already exist when the
    // figures do not.
    LobbySceneBuilder::EnsureTitleStorage();
    if (!BookAnimationStorage::Instance) {
        auto* object = PersistentObject::Create("BookAnimationStorage");
        auto* figures = object->AddComponent<BookAnimationStorage>();
        for (const std::string& key : BookKeys()) {
            // The names follow from the key: "music" gives the figure "figure_music" and the sound
            // "book_music". A new book therefore needs both under exactly these names.
            figures->bookAnimations.push_back(
                {key, "figure_" + key, PackageSounds::Load("book_" + key)});
        }
        object->SetActive(true);
    }
}

// Elements made later are meant to lie in front of earlier ones, so the order of the blocks is the
// depth order: sky, rays, sun, airship, hills, glints.
void BuildScenery(GameObject* canvas) {
    auto* sky = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiLayout::Picture(sky, ProceduralArt::Gradient(4, 256, Color::FromRgba(0x81D4FAFF),
                                                   Color::FromRgba(0xFFF8E1FF)));

    // Rays and sun share the same anchor and position, so the rays turn around the sun's centre.
    // Move one and the other must follow.
    auto* rays = UiLayout::Element("SunRays", canvas, {0, 1}, {0, 1}, {260, -240}, {820, 820});
    UiLayout::Picture(rays, ProceduralArt::Rays(512, 16, Color::FromRgba(0xFFF59DA0)));
    rays->AddComponent<SunRaysRotatorAnim>()->rotationSpeed = 0.05f;
    auto* sun = UiLayout::Element("Sun", canvas, {0, 1}, {0, 1}, {260, -240}, {260, 260});
    UiLayout::Picture(sun, ProceduralArt::Disc(256, Color::FromRgba(0xFFD54FFF)));

    // An empty parent of no size carries the drift, so the balloon and the gondola move as one and
    // keep their distance.
    auto* airship = UiLayout::Element("Airship", canvas, {1, 1}, {1, 1}, {-300, -330}, {0, 0});
    auto* balloon =
        UiLayout::Element("Balloon", airship, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 130});
    UiLayout::Picture(balloon, ProceduralArt::Disc(256, Color::FromRgba(0xEF5350FF)));
    auto* gondola =
        UiLayout::Element("Gondola", airship, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -85}, {90, 36});
    UiLayout::Picture(gondola, ProceduralArt::Gradient(4, 4, Color::FromRgba(0x8D6E63FF),
                                                       Color::FromRgba(0x6D4C41FF)));
    auto* drift = airship->AddComponent<AirshipAnim>();
    drift->radiusToRandomTarget = 40;
    drift->airshipSpeed = 25;

    // The width is added to the anchored span: on a 2048 canvas 0.65 of it is about 1331, plus 700
    // makes about 2031. The height of 230 is half of 460, so with the pivot in the middle the
    // hill's foot rests on the canvas's lower edge.
    auto* farHill = UiLayout::Element("FarHill", canvas, {0, 0}, {0.65f, 0}, {0, 230}, {700, 460});
    UiLayout::RectOf(farHill).SetPivot({0.5f, 0.5f});
    UiLayout::Picture(farHill, ProceduralArt::Hill(512, 256, Color::FromRgba(0xAED581FF)));
    auto* nearHill = UiLayout::Element("NearHill", canvas, {0.3f, 0}, {1, 0}, {0, 170}, {800, 340});
    UiLayout::Picture(nearHill, ProceduralArt::Hill(512, 256, Color::FromRgba(0x8BC34AFF)));

    auto* glints = UiLayout::Element("Glints", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* light = UiLayout::Element("Light", glints, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90});
    UiLayout::Picture(light, ProceduralArt::Disc(128, Color::FromRgba(0xFFFFFFB0)));
    auto* extra =
        UiLayout::Element("AdditionalLight", glints, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {50, 50});
    UiLayout::Picture(extra, ProceduralArt::Disc(128, Color::FromRgba(0xFFFFFFC8)));
    // The animation sits on the stretched parent and is given both lights by pointer, so the two
    // must stay its children for as long as it runs.
    auto* sweep = glints->AddComponent<LightAnim>();
    sweep->lightTransform = &UiLayout::RectOf(light);
    sweep->additionalLightTransform = &UiLayout::RectOf(extra);
    sweep->speed = 200;
    sweep->lightAnimDelay = 3;
    sweep->lightStartPos = {-700, 640};
    sweep->lightTargetPos = {-200, 420};
    sweep->additioanlLightStartPos = {-760, 600};
    sweep->additioanlLightTargetPos = {-120, 360};
}

// Makes one of two kinds of label, each with its matching wrapper: rich text with a gradient, or
// plain text. The caller must fetch the components that fit the flag it passed. Neither label
// takes taps, so those fall through to the plate behind it.
GameObject* Label(const char* name, GameObject* parent, bool gradient) {
    auto* object = UiLayout::Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1600, 180});
    if (gradient) {
        auto* rich = object->AddComponent<engine::RichText>();
        rich->SetFont(engine::Fonts::BoldPath());
        rich->SetFontSize(120);
        rich->SetGradient(Color::FromRgba(0xFFCA28FF), Color::FromRgba(0xE53935FF));
        rich->SetRaycastTarget(false);
        object->AddComponent<RichTextWrapper>();
    } else {
        auto* text = object->AddComponent<engine::Text>();
        text->SetFont(engine::Fonts::BoldPath());
        text->SetFontSize(120);
        text->SetRaycastTarget(false);
        object->AddComponent<TextWrapper>();
    }
    return object;
}

// Both labels are always built, because the books differ in which one they need and the handler
// holds the pair of components for each.
void BuildTitle(GameObject* parent, HorizontalMainLobbyScroll* carousel) {
    auto* plate =
        UiLayout::Element("LobbyTitle", parent, {0.5f, 1}, {0.5f, 1}, {0, -190}, {900, 200});
    plate->SetActive(false);
    UiLayout::Picture(plate, ProceduralArt::Gradient(4, 64, Color::FromRgba(0xFFFFFFE6),
                                                     Color::FromRgba(0xFFF3E0E6)))
        ->SetRaycastTarget(true);
    auto* plain = Label("Plain", plate, false);
    auto* gradient = Label("Gradient", plate, true);
    auto* handler = plate->AddComponent<TitleHandler>();
    handler->container = &UiLayout::RectOf(plate);
    handler->titleUGUI = plain->GetComponent<engine::Text>();
    handler->titleTMP = plain->GetComponent<TextWrapper>();
    handler->gradientTitleTMP = gradient->GetComponent<RichTextWrapper>();
    handler->gradientTitleUGUI = gradient->GetComponent<engine::RichText>();
    // A tap on the plate is handled through the carousel, which is why the carousel is built
    // first.
    plate->AddComponent<TitleClickHandler>()->scroll = carousel;
    // A long name on a narrow screen shrinks the plate rather than leave the screen.
    plate->AddComponent<FitToParent>();
    plate->SetActive(true);
}

// One carousel item: as its first child the book's frame, in front of which the book's figure
// stands.
GameObject* BuildItem(GameObject& parent, std::shared_ptr<engine::AudioClip> click) {
    // Anchored to the left edge over the full height of its parent, so only the width is fixed
    // here.
    auto* root = UiLayout::Element("LobbyItem", &parent, {0, 0}, {0, 1}, {0, 0}, {kItemWidth, 0});
    root->SetActive(false);
    auto* frame = UiLayout::Element("Frame", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0},
                                    {kFrameSize, kFrameSize});
    // Taps on the frame reach the carousel, which tells the items apart.
    UiLayout::Picture(frame, ProceduralArt::Disc(256, Color::FromRgba(0xFFFFFFD0)))
        ->SetRaycastTarget(true);
    auto* item = root->AddComponent<MenuItemController>();
    // Set while the item is still switched off, so the sound is in place when the item wakes.
    item->soundClick = std::move(click);
    root->SetActive(true);
    return root;
}

// Parameters and links are all set while the viewport is switched off; anything set after it is
// switched on could come too late for components that read it on waking.
HorizontalMainLobbyScroll* BuildCarousel(GameObject* parent, engine::Canvas* canvas) {
    auto* viewport =
        UiLayout::Element("Carousel", parent, {0, 0.5f}, {1, 0.5f}, {0, -90}, {0, kCarouselHeight});
    viewport->SetActive(false);
    // A fully transparent image covers the strip, so that touches between the frames land on the
    // carousel too.
    auto* area = viewport->AddComponent<engine::Image>();
    area->SetColor(Color{1, 1, 1, 0});
    viewport->AddComponent<engine::ScrollList>();
    auto* adapter = viewport->AddComponent<MainLobbyScrollAdapter>();
    // A reference, not a copy: the assignments below write straight into the adapter.
    MainLobbyScrollParams& params = adapter->Parameters;
    // The canvas matches the screen's height, so its width follows the screen's shape; the
    // padding lets the first and the last book reach the middle.
    const float width = kReferenceResolution.y *
                        static_cast<float>(engine::DeviceInfo::screenWidth()) /
                        static_cast<float>(engine::DeviceInfo::screenHeight());
    params.orientation = engine::ScrollListParams::Orientation::HORIZONTAL;
    params.itemSize = kItemWidth;
    params.spacing = kItemSpacing;
    // Half of what one item leaves free. On a 1920 by 1080 screen the width is about 2731, so the
    // padding is about 1115 and the first book's centre lies at about 1365, the middle. It is
    // worked out once, from the screen's size at build time.
    params.paddingStart = (width - kItemWidth) / 2;
    params.paddingEnd = params.paddingStart;
    params.snapping = true;
    auto click = PackageSounds::Load("menu_item_click");
    // The sound is loaded once and captured by value, so every item shares the same clip instead
    // of loading its own.
    params.itemTemplate = [click](GameObject& content) { return BuildItem(content, click); };
    auto* carousel = viewport->AddComponent<HorizontalMainLobbyScroll>();
    carousel->canvas = canvas;
    carousel->adapter = adapter;
    viewport->SetActive(true);
    return carousel;
}

// Returns the button still switched off: the caller adds the icon, the controller and the click
// listener, then must switch it on. With a size of 180 and an offset of 150, its edges stay 60
// units from the screen's.
GameObject* CornerButton(const char* name, GameObject* parent, Vector2 anchor, Vector2 position,
                         uint32_t color) {
    auto* object =
        UiLayout::Element(name, parent, anchor, anchor, position, {kCornerButton, kCornerButton});
    object->SetActive(false);
    auto* image = object->AddComponent<engine::Image>();
    image->SetSprite(engine::Sprite::Create(ProceduralArt::Disc(256, Color::FromRgba(color))));
    return object;
}

void BuildButtons(GameObject* parent, engine::Animator* uiAnimator) {
    auto* sound = CornerButton("SoundButton", parent, {1, 0}, {-150, 150}, 0x42A5F5FF);
    auto* note = UiLayout::Element("Note", sound, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* noteText = note->AddComponent<engine::Text>();
    noteText->SetFont(engine::Fonts::BoldPath());
    noteText->SetFontSize(100);
    // Written as UTF-8 bytes, so the text does not depend on the source file's encoding; the same
    // goes for the marker below.
    noteText->SetText("\xE2\x99\xAA");
    noteText->SetColor(Color::White());
    noteText->SetRaycastTarget(false);
    auto* marker = UiLayout::Element("Muted", sound, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* cross = marker->AddComponent<engine::Text>();
    cross->SetFont(engine::Fonts::BoldPath());
    cross->SetFontSize(170);
    cross->SetText("\xC3\x97");
    cross->SetColor(Color::FromRgba(0xE53935FF));
    cross->SetRaycastTarget(false);
    auto* music = sound->AddComponent<MainMenuMusicController>();
    // The controller gets the whole marker object, made after the note and larger than it, so that
    // it can cover the note.
    music->muteGO = marker;
    music->animator = uiAnimator;
    sound->AddComponent<engine::Button>()->AddClickListener([music] { music->MuteMusic(); });
    sound->SetActive(true);

    auto* parents = CornerButton("ParentsButton", parent, {0, 0}, {150, 150}, 0xFFA726FF);
    auto* lock = UiLayout::Element("Lock", parents, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* lockText = lock->AddComponent<engine::Text>();
    lockText->SetFont(engine::Fonts::BoldPath());
    lockText->SetFontSize(100);
    lockText->SetText("?");
    lockText->SetColor(Color::White());
    lockText->SetRaycastTarget(false);
    auto* gate = parents->AddComponent<ParentsButtonController>();
    gate->animator = uiAnimator;
    // The listener holds a checked reference, so a click after the controller is gone does
    // nothing.
    parents->AddComponent<engine::Button>()->AddClickListener(
        [target = engine::Ref<ParentsButtonController>(gate)] {
            if (target) {
                target->ShowParentsPopup();
            }
        });
    parents->SetActive(true);
}

}  // namespace

// Does nothing when the store already exists, so it may be called before or during any lobby build
// and the first call decides the contents.
void LobbySceneBuilder::EnsureTitleStorage() {
    if (TitleStorage::Instance) {
        return;
    }
    auto* object = PersistentObject::Create("TitleStorage");
    auto* titles = object->AddComponent<TitleStorage>();
    for (const std::string& key : BookKeys()) {
        const BookLook* look = LookOf(key);
        // "animals" gets 0xE65100FF and the plain label. A book without a row gets the fallback
        // 0x37474FFF, also plain, since the null check stops before the flag is read.
        titles->titleDatas.push_back(
            {key, Color::FromRgba(look ? look->title : 0x37474FFF), look && look->gradient});
    }
    object->SetActive(true);
}

// The stores come first, so they are there before any lobby part wakes.
void LobbySceneBuilder::Build(engine::Scene&) {
    BuildStores();
    GameObject* canvas = UiLayout::ScreenCanvas(kReferenceResolution);
    BuildScenery(canvas);

    // The interface that the show and hide transitions animate.
    auto* ui = UiLayout::Element("LobbyUI", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    // Hidden from the start, before the animator has played anything. The group must sit on the
    // same object as the animator, because the clips' alpha curves use an empty path, meaning that
    // object itself.
    ui->AddComponent<engine::CanvasGroup>()->SetAlpha(0);
    auto* animator = ui->AddComponent<engine::Animator>();
    animator->ParseController(kLobbyAnimator, "lobby_ui");
    HorizontalMainLobbyScroll* carousel = BuildCarousel(ui, canvas->GetComponent<engine::Canvas>());
    BuildTitle(ui, carousel);
    BuildButtons(ui, animator);
    // Between the title and the books' frames.
    UpdateButtonBuilder::Build(ui, kReferenceResolution.y, 540);

    auto* transitions = canvas->AddComponent<LobbyAnimationController>();
    transitions->uiAnimators = {animator};
    // Switched on last, when the carousel, title, buttons and transitions are all linked.
    canvas->SetActive(true);
    // Without the audio service the lobby still opens, only without its music loop.
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayBgLoop(PackageSounds::Load("music_lobby"));
    }
}

}  // namespace game
