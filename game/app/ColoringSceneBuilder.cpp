#include "game/app/ColoringSceneBuilder.h"

#include <cctype>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Log.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ProceduralArt.h"
#include "game/audio/AudioScript.h"
#include "game/audio/PackageSounds.h"
#include "game/coloring/ControlsBuilder.h"
#include "game/coloring/GlitterCameraEffect.h"
#include "game/coloring/InstrumentBarBuilder.h"
#include "game/coloring/PaletteStripBuilder.h"
#include "game/coloring/PanelControllerScript.h"
#include "game/core/EnumExtensions.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Laid out against the squarest screen class at its full height; wider classes get more room
// at the sides.
constexpr Vector2 kReferenceResolution{2048, 1536};
constexpr float kSideMargin = 24;
constexpr float kBarWidth = 190;
constexpr float kTopRoom = 230;
constexpr float kHideSpeed = 4000;
constexpr float kShowSpeed = 1200;

// The button pictures, by their names in the bundle; a picture that is missing leaves its
// button plain.
class ColoringArt {
public:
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

engine::PaintCanvasView* BuildPaintCanvas(GameObject* canvas) {
    auto* background = UiLayout::Element("Background", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* paper = background->AddComponent<engine::Image>();
    paper->SetSprite(engine::Sprite::Create(ProceduralArt::Gradient(
        4, 256, engine::Color::FromRgba(0xFFF8E1FF), engine::Color::FromRgba(0xFFE0B2FF))));
    paper->SetRaycastTarget(false);

    auto* paint = UiLayout::Element("PaintCanvas", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* view = paint->AddComponent<engine::PaintCanvasView>();
    view->lineConfig->name = "LineConfig";
    view->useWorkers = true;
    ControlsBuilder::AddCanvasEvents(view);

    auto* glitter = UiLayout::Element("Glitter", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* effect = glitter->AddComponent<GlitterCameraEffect>();
    effect->view = view;
    effect->SetRaycastTarget(false);
    view->glitterDownSample = effect->DownSample;
    return view;
}

// A panel that slides out past the screen edge while the child paints.
GameObject* SlidingPanel(const char* name, GameObject* canvas, Vector2 anchor, Vector2 home,
                         Vector2 size, Vector2 hidden) {
    auto* panel = UiLayout::Element(name, canvas, anchor, anchor, home, size);
    UiLayout::RectOf(panel).SetPivot(anchor);
    auto* slide = panel->AddComponent<PanelControllerScript>();
    slide->pointToHide = hidden;
    slide->hideSpeed = kHideSpeed;
    slide->showSpeed = kShowSpeed;
    return panel;
}

InstrumentBar BuildInstruments(GameObject* canvas, engine::PaintCanvasView* view,
                               const ColoringArt& art) {
    const Vector2 size{kBarWidth, kReferenceResolution.y - kTopRoom - kSideMargin};
    auto* panel = SlidingPanel("InstrumentsPanel", canvas, {0, 0}, {kSideMargin, kSideMargin}, size,
                               {-size.x - kSideMargin, kSideMargin});
    std::map<INSTRUMENT_TYPE, std::shared_ptr<engine::Sprite>> icons;
    for (INSTRUMENT_TYPE type : InstrumentBarBuilder::kInstruments) {
        std::string name = "tool_" + EnumExtensions::GetName(type);
        for (char& c : name) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        icons[type] = art.Sprite(name);
    }
    return InstrumentBarBuilder::Build(*panel, view->lineConfig, icons,
                                       PackageSounds::Load("button_click"));
}

// The palette opens on the instrument the bar remembered.
void BuildPalette(GameObject* canvas, INSTRUMENT_TYPE instrument) {
    const Vector2 size{kBarWidth, kReferenceResolution.y - kTopRoom - kSideMargin};
    auto* panel = SlidingPanel("PalettePanel", canvas, {1, 0}, {-kSideMargin, kSideMargin}, size,
                               {size.x + kSideMargin, kSideMargin});
    auto* strip = UiLayout::Element("Palette", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    PaletteStripBuilder::Build(*strip, PackageSounds::Load("ui_tap"), instrument);
}

void BuildControls(GameObject* canvas, engine::PaintCanvasView* view, const ColoringArt& art) {
    ControlsBuilder::SpriteMap sprites;
    for (const char* name : {ControlsBuilder::kUndoSprite, ControlsBuilder::kRedoSprite,
                             ControlsBuilder::kClearSprite, ControlsBuilder::kSaveSprite,
                             ControlsBuilder::kScreenshotSprite, ControlsBuilder::kBackSprite}) {
        sprites[name] = art.Sprite(std::string("button_") + name);
    }
    ControlsBuilder::Build(canvas, view, sprites,
                           {0, ControlsBuilder::kButtonSize + 2 * ControlsBuilder::kPanelMargin});
}

}  // namespace

void ColoringSceneBuilder::Build(engine::Scene&) {
    const ColoringArt art;
    GameObject* canvas = UiLayout::ScreenCanvas(kReferenceResolution);
    engine::PaintCanvasView* view = BuildPaintCanvas(canvas);
    const InstrumentBar bar = BuildInstruments(canvas, view, art);
    BuildPalette(canvas, bar.selected);
    BuildControls(canvas, view, art);
    canvas->SetActive(true);
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayBgLoop(PackageSounds::Load("music_coloring"));
    }
}

}  // namespace game
