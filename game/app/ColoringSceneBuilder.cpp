/*
 * Builds the coloring screen: the paint canvas with its glitter layer, the instrument and palette
 * bars, the control buttons and the helper's resting place. ColoringLayout works out the
 * rectangles for the screen's shape, and ColoringArt opens the picture bundle once and hands out
 * sprites, null for a missing one. Order matters in Build: the instrument bar takes the paint
 * view's lineConfig, the controls take the view, and the palette needs the instrument that the bar
 * reports as selected. The canvas is set active after its parts are built.
 */
#include "game/app/ColoringSceneBuilder.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Log.h"
#include "engine/core/Rect.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/render/Sprite.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/FingerUpAnimBuilder.h"
#include "game/app/ProceduralArt.h"
#include "game/audio/AudioScript.h"
#include "game/audio/PackageSounds.h"
#include "game/coloring/ControlsBuilder.h"
#include "game/coloring/GlitterCameraEffect.h"
#include "game/coloring/InstrumentBarBuilder.h"
#include "game/coloring/PaletteStripBuilder.h"
#include "game/coloring/PanelControllerScript.h"
#include "game/core/EnumExtensions.h"
#include "game/helper/ColoringInsideHelperPosController.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Laid out against the squarest screen class at its full height; wider classes get more room
// at the sides. A portrait screen is laid out against its full width instead, the bars along
// the bottom.
constexpr Vector2 kReferenceResolution{2048, 1536};
constexpr Vector2 kPortraitReferenceResolution{1536, 2048};
constexpr float kSideMargin = 24;
constexpr float kBarWidth = 190;
constexpr float kTopRoom = 256;
constexpr float kHideSpeed = 4000;
constexpr float kShowSpeed = 1200;
// Between the page and a bar: room for the chosen instrument, which sticks out of its bar.
constexpr float kPageGap = 36;

// Where the panels and the page go, in canvas units from the lower-left corner. The page gets
// what the shown panels leave free, so no button ever lies on the art.
struct ColoringLayout {
    Vector2 canvas;
    bool portrait = false;
    Vector2 instrumentsHome;
    Vector2 instrumentsHidden;
    Vector2 paletteHome;
    Vector2 paletteHidden;
    Vector2 barSize;
    engine::Rect page;

    static ColoringLayout ForScreen(int width, int height) {
        ColoringLayout layout;
        // A square screen is laid out as wide. The check on width keeps the tall branch from
        // dividing by an aspect of 0.
        layout.portrait = height > width && width > 0;
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height)
                                        : kReferenceResolution.x / kReferenceResolution.y;
        if (layout.portrait) {
            layout.canvas = {kPortraitReferenceResolution.x,
                             kPortraitReferenceResolution.x / aspect};
            layout.barSize = {layout.canvas.x - 2 * kSideMargin, kBarWidth};
            // The palette is stacked on the instrument bar: the instruments span y from 24 to 214
            // and the palette from 238 to 428.
            const float paletteY = 2 * kSideMargin + kBarWidth;
            layout.instrumentsHome = {kSideMargin, kSideMargin};
            layout.instrumentsHidden = {kSideMargin, -kBarWidth - kSideMargin};
            layout.paletteHome = {kSideMargin, paletteY};
            // Hidden, the two bars keep their order below the screen: the instruments' top edge is
            // at -24 and the palette's at -238, under the instruments' lower edge at -214.
            layout.paletteHidden = {kSideMargin, -paletteY - kBarWidth};
            const float bottom = paletteY + kBarWidth + kPageGap;
            // On a 1536 by 2048 canvas the page is 1488 by 1328 with its corner at {24, 464},
            // which leaves 256 units free above it.
            layout.page = {kSideMargin, bottom, layout.canvas.x - 2 * kSideMargin,
                           layout.canvas.y - kTopRoom - bottom};
            return layout;
        }
        layout.canvas = {kReferenceResolution.y * aspect, kReferenceResolution.y};
        layout.barSize = {kBarWidth, layout.canvas.y - kTopRoom - kSideMargin};
        layout.instrumentsHome = {kSideMargin, kSideMargin};
        // A full margin past the left edge: the bar's right side ends up at -24.
        layout.instrumentsHidden = {-kBarWidth - kSideMargin, kSideMargin};
        // Unlike the other positions, the wide screen's palette is measured from the lower-right
        // corner, so x is negative inside the canvas and positive outside it.
        layout.paletteHome = {-kSideMargin, kSideMargin};
        layout.paletteHidden = {kBarWidth + kSideMargin, kSideMargin};
        // The same room is kept on both sides, so the page stays centred. 24 + 190 + 36 = 250,
        // which leaves a page of 1548 by 1256 on a 2048 by 1536 canvas.
        const float side = kSideMargin + kBarWidth + kPageGap;
        layout.page = {side, kSideMargin, layout.canvas.x - 2 * side,
                       layout.canvas.y - kTopRoom - kSideMargin};
        return layout;
    }
};

// The button pictures, by their names in the bundle; a picture that is missing leaves its
// button plain.
class ColoringArt {
public:
    // A bundle that does not open is logged once here; Sprite then returns null for every name
    // without logging again.
    ColoringArt() {
        const auto path = engine::BundleStore::PackagePath(ColoringSceneBuilder::kArtBundle);
        std::string error = "no such file in the package";
        if (!path.empty()) {
            bundle_ = engine::Bundle::OpenFile(path, error);
        }
        if (!bundle_) {
            engine::Log::Error("The coloring screen's pictures could not be opened: " + error);
        }
    }

    std::shared_ptr<engine::Sprite> Sprite(const std::string& name) const {
        if (!bundle_) {
            return nullptr;
        }
        std::string error;
        auto asset = bundle_->Load(name, error);
        if (!asset || !asset->sprite) {
            engine::Log::Warning("The coloring screen has no picture " + name + ": " + error);
            return nullptr;
        }
        return asset->sprite;
    }

private:
    std::shared_ptr<engine::Bundle> bundle_;
};

// An element at a rectangle of the canvas, in canvas units from its lower-left corner.
GameObject* Placed(const char* name, GameObject* canvas, const engine::Rect& at) {
    auto* object =
        UiLayout::Element(name, canvas, {0, 0}, {0, 0}, {at.x, at.y}, {at.width, at.height});
    // The rectangle is given by its lower-left corner, so the pivot has to be there too; with a
    // central pivot the element would be centred on that corner.
    UiLayout::RectOf(object).SetPivot({0, 0});
    return object;
}

engine::PaintCanvasView* BuildPaintCanvas(GameObject* canvas, const ColoringLayout& layout) {
    auto* background = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* paper = background->AddComponent<engine::Image>();
    paper->SetSprite(engine::Sprite::Create(ProceduralArt::Gradient(
        4, 256, engine::Color::FromRgba(0xFFF8E1FF), engine::Color::FromRgba(0xFFE0B2FF))));
    paper->SetRaycastTarget(false);

    auto* paint = Placed("PaintCanvas", canvas, layout.page);
    auto* view = paint->AddComponent<engine::PaintCanvasView>();
    view->lineConfig->name = "LineConfig";
    view->useWorkers = true;
    ControlsBuilder::AddCanvasEvents(view);

    // Covers the same rectangle as the paint canvas and takes no taps, so that strokes get through
    // to the page below.
    auto* glitter = Placed("Glitter", canvas, layout.page);
    auto* effect = glitter->AddComponent<GlitterCameraEffect>();
    effect->view = view;
    effect->SetRaycastTarget(false);
    // The view takes its down-sampling from the effect so that the two agree.
    view->glitterDownSample = effect->DownSample;
    return view;
}

// A panel that slides out past the screen edge while the child paints.
GameObject* SlidingPanel(const char* name, GameObject* canvas, Vector2 anchor, Vector2 home,
                         Vector2 size, Vector2 hidden) {
    auto* panel = UiLayout::Element(name, canvas, anchor, anchor, home, size);
    // With the pivot equal to the anchor, home is the distance between a corner of the panel and
    // the same corner of the canvas: {-24, 24} keeps a right-hand bar 24 units inside the edge.
    // The hidden point is measured the same way.
    UiLayout::RectOf(panel).SetPivot(anchor);
    auto* slide = panel->AddComponent<PanelControllerScript>();
    slide->pointToHide = hidden;
    slide->hideSpeed = kHideSpeed;
    slide->showSpeed = kShowSpeed;
    return panel;
}

// Makes the sliding instrument bar on the view's own lineConfig, so the paint canvas must exist by
// now. Build needs the returned bar for its selected instrument.
InstrumentBar BuildInstruments(GameObject* canvas, engine::PaintCanvasView* view,
                               const ColoringArt& art, const ColoringLayout& layout) {
    auto* panel = SlidingPanel("InstrumentsPanel", canvas, {0, 0}, layout.instrumentsHome,
                               layout.barSize, layout.instrumentsHidden);
    std::map<INSTRUMENT_TYPE, std::shared_ptr<engine::Sprite>> icons;
    for (INSTRUMENT_TYPE type : InstrumentBarBuilder::kInstruments) {
        std::string name = "tool_" + EnumExtensions::GetName(type);
        // The pictures are looked up in lower case: a type named BRUSH would be asked for as
        // tool_brush. The cast to unsigned char is needed because tolower is undefined for
        // negative values other than EOF.
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        // A missing picture is stored as null, so icons has an entry for each type in
        // kInstruments.
        icons[type] = art.Sprite(name);
    }
    return InstrumentBarBuilder::Build(*panel, view->lineConfig, icons,
                                       PackageSounds::Load("button_click"));
}

// The palette opens on the instrument the bar remembered.
void BuildPalette(GameObject* canvas, INSTRUMENT_TYPE instrument, const ColoringLayout& layout) {
    // Has to agree with the corner that ForScreen measured paletteHome and paletteHidden from, or
    // the bar would slide to the wrong place.
    const Vector2 anchor = layout.portrait ? Vector2{0, 0} : Vector2{1, 0};
    auto* panel = SlidingPanel("PalettePanel", canvas, anchor, layout.paletteHome, layout.barSize,
                               layout.paletteHidden);
    auto* strip = UiLayout::Element("Palette", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    PaletteStripBuilder::Build(*strip, PackageSounds::Load("ui_tap"), instrument);
}

void BuildControls(GameObject* canvas, engine::PaintCanvasView* view, const ColoringArt& art) {
    ControlsBuilder::SpriteMap sprites;
    for (const char* name : {ControlsBuilder::kUndoSprite, ControlsBuilder::kRedoSprite,
                             ControlsBuilder::kClearSprite, ControlsBuilder::kSaveSprite,
                             ControlsBuilder::kScreenshotSprite, ControlsBuilder::kBackSprite}) {
        // The map is keyed by the bare name; the button_ prefix belongs to the bundle's names
        // alone.
        sprites[name] = art.Sprite(std::string("button_") + name);
    }
    ControlsBuilder::Build(canvas, view, sprites,
                           {0, ControlsBuilder::kButtonSize + 2 * ControlsBuilder::kPanelMargin},
                           PackageSounds::Load("button_click"));
}

// The helper rests in the top room's free corner, left of the controls, clear of the page and
// the instruments; the marker sits its rest offset below that spot.
void BuildHelperPlace(GameObject* canvas) {
    constexpr float kHelperHalf = 80;
    constexpr float kRestOffset = 100;
    // Comes to {104, -228} from the upper-left corner. The helper itself rests 100 higher, at
    // -128, the middle of the 256 units of top room. The size is zero because this marks a point.
    auto* place =
        UiLayout::Element("HelperPlace", canvas, {0, 1}, {0, 1},
                          {kSideMargin + kHelperHalf, -kTopRoom / 2 - kRestOffset}, {0, 0});
    place->AddComponent<ColoringInsideHelperPosController>()->canvas =
        canvas->GetComponent<engine::Canvas>();
}

}  // namespace

void ColoringSceneBuilder::Build(engine::Scene&) {
    const ColoringArt art;
    const ColoringLayout layout = ColoringLayout::ForScreen(engine::DeviceInfo::screenWidth(),
                                                            engine::DeviceInfo::screenHeight());
    GameObject* canvas = UiLayout::ScreenCanvas(layout.portrait ? kPortraitReferenceResolution
                                                                : kReferenceResolution);
    if (layout.portrait) {
        // 0 scales by the width, which ForScreen holds at 1536 units on a tall screen.
        canvas->GetComponent<engine::CanvasScaler>()->SetMatchWidthOrHeight(0);
    }
    engine::PaintCanvasView* view = BuildPaintCanvas(canvas, layout);
    const InstrumentBar bar = BuildInstruments(canvas, view, art, layout);
    BuildPalette(canvas, bar.selected, layout);
    BuildControls(canvas, view, art);
    BuildHelperPlace(canvas);
    FingerUpAnimBuilder::Build(canvas);
    canvas->SetActive(true);
    // With no AudioScript the screen still opens, and no music is started here.
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayBgLoop(PackageSounds::Load("music_coloring"));
    }
}

}  // namespace game
