/*
 * Puts the first screen together in code, with its pictures drawn by ProceduralArt. Build sets up
 * the persistent service objects first, then makes the canvas, fills it with scenery and labels,
 * and switches it on last. The progress bar's script is where the parts meet: it is handed the
 * fill, the loading line, the percent label and the list spinner, so those have to exist before
 * the bar is woken.
 */
#include "game/app/StartScreenBuilder.h"

#include <string>

#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/app/PersistentObject.h"
#include "game/app/ProceduralArt.h"
#include "game/audio/AudioScript.h"
#include "game/core/RunAssetCache.h"
#include "game/lobby/SunRaysRotatorAnim.h"
#include "game/scenes/LoadScreenProgressBar.h"
#include "game/scenes/ProgressBarScriptCircle.h"
#include "game/screen/Canvas4x3Handler.h"
#include "game/ui/FitToParent.h"
#include "game/ui/TextWrapper.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Letters of the title, each its own colour, like crayons in a box.
constexpr const char* kTitleLetters[] = {"c", "o", "l", "o", "r", "b", "o", "o", "k"};
// Paired with kTitleLetters by index. The title loop counts the letters only, so a letter added
// there needs a colour added here, or the loop reads past this array's end.
constexpr const char* kTitleColors[] = {"#E53935", "#FB8C00", "#FDD835", "#43A047", "#1E88E5",
                                        "#8E24AA", "#E53935", "#FB8C00", "#43A047"};

// Each service gets a persistent object of its own, and its component is attached before the
// object is switched on.
void BuildServices() {
    auto* cache = PersistentObject::Create("RunAssetCache");
    cache->AddComponent<RunAssetCache>();
    cache->SetActive(true);

    auto* events = PersistentObject::Create("EventSystem");
    events->AddComponent<engine::EventSystem>();
    events->SetActive(true);

    // The sound player makes its three channels itself and keeps itself across scenes.
    auto* audio = PersistentObject::Create("AudioScript");
    audio->AddComponent<AudioScript>();
    audio->SetActive(true);

    auto* handler = PersistentObject::Create("Canvas4x3Handler");
    handler->AddComponent<Canvas4x3Handler>();
    handler->SetActive(true);
}

// Where the two anchors are equal, the last pair is the element's size; where they differ, it is
// added to the span between them. So {0, 0} makes the sky exactly as large as the canvas.
void BuildScenery(GameObject* canvas) {
    auto* sky = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    UiLayout::Picture(sky, ProceduralArt::Gradient(4, 256, Color::FromRgba(0x4FC3F7FF),
                                                   Color::FromRgba(0xE1F5FEFF)));

    // The rays and the sun use the same anchor and position. Move both together, or the disc
    // leaves the middle of its rays.
    auto* rays = UiLayout::Element("SunRays", canvas, {1, 1}, {1, 1}, {-250, -230}, {760, 760});
    UiLayout::Picture(rays, ProceduralArt::Rays(512, 16, Color::FromRgba(0xFFF59DB0)));
    rays->AddComponent<SunRaysRotatorAnim>()->rotationSpeed = 0.05f;
    auto* sun = UiLayout::Element("Sun", canvas, {1, 1}, {1, 1}, {-250, -230}, {260, 260});
    UiLayout::Picture(sun, ProceduralArt::Disc(256, Color::FromRgba(0xFFD54FFF)));

    // Each hill is wider than its anchored span, so its ends run past it. On a canvas 2048 wide
    // this one is 0.7 * 2048 + 600, about 2034 units. Its height of 520 around a centre at 260
    // puts its foot on the bottom edge, as 400 around 200 does for the near hill.
    auto* farHill = UiLayout::Element("FarHill", canvas, {0, 0}, {0.7f, 0}, {0, 260}, {600, 520});
    UiLayout::RectOf(farHill).SetPivot({0.5f, 0.5f});
    UiLayout::Picture(farHill, ProceduralArt::Hill(512, 256, Color::FromRgba(0x9CCC65FF)));
    auto* nearHill =
        UiLayout::Element("NearHill", canvas, {0.25f, 0}, {1, 0}, {0, 200}, {700, 400});
    UiLayout::Picture(nearHill, ProceduralArt::Hill(512, 256, Color::FromRgba(0x7CB342FF)));
}

// Beside the bar, shown only while a whole list of bundles preloads.
ProgressBarScriptCircle* BuildListSpinner(GameObject* canvas) {
    // The bar is 1000 wide, so it ends 500 from the middle; this 120-wide spinner, centred at 620,
    // begins at 560. It hangs from the canvas, not from the bar, and is returned inactive.
    auto* root =
        UiLayout::Element("ListSpinner", canvas, {0.5f, 0}, {0.5f, 0}, {620, 250}, {120, 120});
    root->SetActive(false);
    auto* bones = UiLayout::Stretched("Bones", root);
    UiLayout::Picture(bones, ProceduralArt::Rays(128, 8, Color::FromRgba(0xFFCA28FF)));
    auto* percent = UiLayout::Stretched("Percent", root);
    auto* text = percent->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(30);
    text->SetColor(Color::FromRgba(0x5D4037FF));
    text->SetRaycastTarget(false);
    auto* spinner = root->AddComponent<ProgressBarScriptCircle>();
    spinner->bonesContainer = bones;
    spinner->progressText = percent->AddComponent<TextWrapper>();
    return spinner;
}

void BuildLabels(GameObject* canvas) {
    auto* title =
        UiLayout::Element("Title", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {1400, 320});
    auto* rich = title->AddComponent<engine::RichText>();
    rich->SetFont(engine::Fonts::BoldPath());
    rich->SetFontSize(220);
    std::string markup;
    for (size_t i = 0; i < std::size(kTitleLetters); ++i) {
        // The first pass appends "<color=#E53935>c</color>"; the letters join with nothing between
        // them, so they read as one word.
        markup += std::string("<color=") + kTitleColors[i] + ">" + kTitleLetters[i] + "</color>";
    }
    rich->SetText(markup);
    rich->SetRaycastTarget(false);
    // The name, the loading line and the bar shrink to an upright phone's narrow canvas.
    title->AddComponent<FitToParent>();

    auto* loading =
        UiLayout::Element("LoadingLabel", canvas, {0.5f, 0}, {0.5f, 0}, {0, 110}, {1200, 120});
    auto* text = loading->AddComponent<engine::Text>();
    text->SetFont(engine::Fonts::BoldPath());
    text->SetFontSize(72);
    text->SetColor(Color::FromRgba(0xFFFFFFFF));
    text->SetRaycastTarget(false);
    auto* label = loading->AddComponent<TextWrapper>();
    label->defaultLocalizedText = "loading";
    loading->AddComponent<FitToParent>();

    auto* bar =
        UiLayout::Element("ProgressBar", canvas, {0.5f, 0}, {0.5f, 0}, {0, 250}, {1000, 56});
    // Kept asleep until its script has all its references, then switched on at the end of the
    // function.
    bar->SetActive(false);
    UiLayout::Picture(bar, ProceduralArt::Gradient(4, 4, Color::FromRgba(0xFFFFFF99),
                                                   Color::FromRgba(0xFFFFFF99)));
    // Both anchors lie on the bar's left edge and the width is zero, so the bar starts empty. With
    // the pivot on the left as well, added width grows to the right only.
    auto* fill = UiLayout::Element("ProgressFill", bar, {0, 0}, {0, 1}, {0, 0}, {0, 0});
    UiLayout::RectOf(fill).SetPivot({0, 0.5f});
    UiLayout::Picture(fill, ProceduralArt::Gradient(4, 4, Color::FromRgba(0xFFCA28FF),
                                                    Color::FromRgba(0xFFA000FF)));
    auto* percent = UiLayout::Stretched("LoadingPercent", bar);
    auto* percentText = percent->AddComponent<engine::Text>();
    percentText->SetFont(engine::Fonts::BoldPath());
    percentText->SetFontSize(40);
    percentText->SetColor(Color::FromRgba(0x5D4037FF));
    percentText->SetRaycastTarget(false);
    auto* percentLabel = percent->AddComponent<TextWrapper>();

    bar->AddComponent<FitToParent>();
    auto* progress = bar->AddComponent<LoadScreenProgressBar>();
    progress->fillImg = &UiLayout::RectOf(fill);
    progress->loadingText = label;
    progress->loadingProcentText = percentLabel;
    progress->listSpinner = BuildListSpinner(canvas);
    bar->SetActive(true);
}

}  // namespace

engine::GameObject* StartScreenBuilder::Build() {
    BuildServices();

    GameObject* canvas = UiLayout::ScreenCanvas(kReferenceResolution);
    BuildScenery(canvas);
    BuildLabels(canvas);
    canvas->SetActive(true);
    return canvas;
}

}  // namespace game
