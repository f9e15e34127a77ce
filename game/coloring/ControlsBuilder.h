#pragma once
// Builds the coloring screen's control panel (undo, redo, clear, save, screenshot and back as
// big picture buttons in a row that slides away while the child paints) and the bridge that
// turns the canvas's strokes and saves into bus events.

#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/coloring/ColoringCanvasEvents.h"
#include "game/coloring/PanelControllerScript.h"
#include "game/coloring/RedoActiveButtonController.h"
#include "game/coloring/SaveButtonController.h"
#include "game/coloring/ScreenShotController.h"
#include "game/coloring/UndoActiveButtonController.h"
#include "game/scenes/LoadSceneButtonController.h"
#include "game/ui/DoubleClickToActionButton.h"

namespace game {

// What Build made, for the scene to adjust or link further (the screenshot's popup hook).
struct ColoringControls {
    engine::GameObject* panel = nullptr;
    PanelControllerScript* panelController = nullptr;
    UndoActiveButtonController* undo = nullptr;
    RedoActiveButtonController* redo = nullptr;
    DoubleClickToActionButton* clear = nullptr;
    SaveButtonController* save = nullptr;
    ScreenShotController* screenshot = nullptr;
    engine::Image* flash = nullptr;
    // The back button saves, and returns to the catalog once the thumbnail is saved.
    SaveButtonController* leaveSave = nullptr;
    LoadSceneButtonController* back = nullptr;
};

class ControlsBuilder {
public:
    using SpriteMap = std::map<std::string, std::shared_ptr<engine::Sprite>>;

    // The sprite names Build looks up, one a button.
    static constexpr char kUndoSprite[] = "undo";
    static constexpr char kRedoSprite[] = "redo";
    static constexpr char kClearSprite[] = "clear";
    static constexpr char kSaveSprite[] = "save";
    static constexpr char kScreenshotSprite[] = "screenshot";
    static constexpr char kBackSprite[] = "back";

    // Canvas units.
    static constexpr float kButtonSize = 160;
    static constexpr float kButtonSpacing = 24;
    static constexpr float kPanelMargin = 24;
    // Canvas units per second: the panel is gone within a few frames and back in half a second.
    static constexpr float kHideSpeed = 4000;
    static constexpr float kShowSpeed = 1200;
    // A button whose sprite is missing is a plain rectangle of this colour.
    static constexpr engine::Color kPlainButtonColor{0.98f, 0.76f, 0.18f, 1};

    // The panel is a row along the top of parent (an interface element under a canvas),
    // centred, whose home is kPanelMargin below the top edge; pointToHide is its anchored
    // position when hidden, e.g. {0, kButtonSize + 2 * kPanelMargin} just above the top. The
    // back button saves, then returns to the catalog. The screenshot's flash covers
    // parent and is drawn over what parent holds so far. The save button bounces and plays
    // savedSound after a save that succeeded. Empty, with an error logged, without a parent.
    static ColoringControls Build(engine::GameObject* parent, engine::PaintCanvasView* view,
                                  const SpriteMap& sprites, engine::Vector2 pointToHide,
                                  std::shared_ptr<engine::AudioClip> savedSound = nullptr);

    // The bridge between the canvas and the bus, on the canvas's own object.
    static ColoringCanvasEvents* AddCanvasEvents(engine::PaintCanvasView* view);
};

}  // namespace game
