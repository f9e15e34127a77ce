/*
 * Assembles the strip of control buttons and the screenshot flash under a given parent and links
 * them to the canvas. Build creates the panel inactive, places it, adds the buttons with their
 * controllers, and activates it as the last step, so the components on it wake with their links
 * and flags already set. AddCanvasEvents is a separate call that puts the component announcing
 * strokes and saves on the canvas's own object.
 */
#include "game/coloring/ControlsBuilder.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/popups/PopupManagerLight.h"
#include "game/ui/UiLayout.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

// Sets the width of the panel, so it has to stay one more than the highest index given to
// PictureButton in Build, now 5. A new button needs both changed.
constexpr int kButtonCount = 6;

// A big picture button: the named sprite fitted into a square, or a plain square without it.
// Scripts and tests find it by its object name.
template <class TButton = engine::Button>
TButton* PictureButton(const char* name, const char* sprite, GameObject* panel, int index,
                       const ControlsBuilder::SpriteMap& sprites) {
    auto* object = GameObject::Create<RectTransform>(name, panel);
    RectTransform& rect = UiLayout::RectOf(object);
    rect.SetAnchorMin({0, 0.5f});
    rect.SetAnchorMax({0, 0.5f});
    // Pivoted at its middle, so that a bounce grows it evenly.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({ControlsBuilder::kButtonSize, ControlsBuilder::kButtonSize});
    // Measured from the panel's left edge to the button's middle. With a margin of 10, a size of
    // 100 and a spacing of 20, index 2 would lie at 10 + 50 + 2 * 120 = 300.
    rect.SetAnchoredPosition({ControlsBuilder::kPanelMargin + ControlsBuilder::kButtonSize / 2 +
                                  static_cast<float>(index) * (ControlsBuilder::kButtonSize +
                                                               ControlsBuilder::kButtonSpacing),
                              0});
    auto* image = object->AddComponent<engine::Image>();
    auto found = sprites.find(sprite);
    // A name absent from the map and a null sprite are treated alike.
    if (found != sprites.end() && found->second) {
        image->SetSprite(found->second);
        image->SetPreserveAspect(true);
    } else {
        image->SetDrawWithoutSprite(true);
        image->SetColor(ControlsBuilder::kPlainButtonColor);
    }
    return object->AddComponent<TButton>();
}

engine::Image* Flash(GameObject* parent) {
    auto* object = GameObject::Create<RectTransform>("ScreenshotFlash", parent);
    object->SetActive(false);
    RectTransform& rect = UiLayout::RectOf(object);
    // Anchors in opposite corners with no extra size make the flash cover its parent, whatever the
    // parent's size.
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({1, 1});
    rect.SetSizeDelta({0, 0});
    rect.SetAnchoredPosition({0, 0});
    auto* image = object->AddComponent<engine::Image>();
    image->SetDrawWithoutSprite(true);
    // Covering the whole parent, the flash would otherwise catch taps meant for the controls while
    // it is active.
    image->SetRaycastTarget(false);
    image->SetColor(engine::Color::White().WithAlpha(0));
    return image;
}

}  // namespace

ColoringControls ControlsBuilder::Build(GameObject* parent, engine::PaintCanvasView* view,
                                        const SpriteMap& sprites, Vector2 pointToHide,
                                        std::shared_ptr<engine::AudioClip> savedSound) {
    ColoringControls controls;
    // Without a parent nothing is created and the caller gets the struct as constructed, so its
    // members must be checked before use.
    if (!parent) {
        engine::Log::Error("ControlsBuilder needs a parent under a canvas for the controls");
        return controls;
    }
    auto* panel = GameObject::Create<RectTransform>("ControlsPanel", parent);
    // The panel takes its home position when it wakes, so it wakes only once it is placed.
    panel->SetActive(false);
    RectTransform& rect = UiLayout::RectOf(panel);
    rect.SetAnchorMin({0.5f, 1});
    rect.SetAnchorMax({0.5f, 1});
    rect.SetPivot({0.5f, 1});
    // Two margins, six buttons and the five gaps between them: with 10, 100 and 20 that is 20 +
    // 600 + 100 = 720.
    rect.SetSizeDelta(
        {2 * kPanelMargin + kButtonCount * kButtonSize + (kButtonCount - 1) * kButtonSpacing,
         kButtonSize + 2 * kPanelMargin});
    // Anchor and pivot are both at the top middle, so the negative offset hangs the panel one
    // margin below the parent's upper edge.
    rect.SetAnchoredPosition({0, -kPanelMargin});
    controls.panel = panel;
    controls.panelController = panel->AddComponent<PanelControllerScript>();
    controls.panelController->pointToHide = pointToHide;
    controls.panelController->hideSpeed = kHideSpeed;
    controls.panelController->showSpeed = kShowSpeed;

    // Held as a Ref because the controls may outlive the canvas; the clear listener tests it at
    // each click for that reason.
    engine::Ref<engine::PaintCanvasView> canvas(view);
    // PictureButton returns the button component, so the chain goes back to its object to put the
    // controller beside it, where the controller finds its button.
    controls.undo = PictureButton("UndoButton", kUndoSprite, panel, 0, sprites)
                        ->gameObject()
                        ->AddComponent<UndoActiveButtonController>();
    controls.undo->Canvas = canvas;
    controls.redo = PictureButton("RedoButton", kRedoSprite, panel, 1, sprites)
                        ->gameObject()
                        ->AddComponent<RedoActiveButtonController>();
    controls.redo->Canvas = canvas;
    controls.clear =
        PictureButton<DoubleClickToActionButton>("ClearButton", kClearSprite, panel, 2, sprites);
    controls.clear->AddClickListener([canvas] {
        if (canvas) {
            canvas->Clear();
        }
    });
    controls.save = PictureButton("SaveButton", kSaveSprite, panel, 3, sprites)
                        ->gameObject()
                        ->AddComponent<SaveButtonController>();
    controls.save->signWhenSaved = true;
    controls.save->savedSound = std::move(savedSound);
    controls.screenshot = PictureButton("ScreenshotButton", kScreenshotSprite, panel, 4, sprites)
                              ->gameObject()
                              ->AddComponent<ScreenShotController>();
    controls.screenshot->textureController = canvas;
    // Looks up the popup manager at each call, so one that appears after Build is still used;
    // without one the answer is false.
    controls.screenshot->showPopup = [](protocol::PopupType type) {
        return PopupManagerLight::Instance && PopupManagerLight::Instance->ShowPopup(type);
    };
    // Leaving saves the picture and its icon first, so the page is as the child left it.
    GameObject* back = PictureButton("BackButton", kBackSprite, panel, 5, sprites)->gameObject();
    controls.leaveSave = back->AddComponent<SaveButtonController>();
    // It leaves only if the pointer is still on it when the save is done: a child who moved
    // on meanwhile must be able to tap it again.
    controls.leaveSave->staysOffAfterSave = false;
    controls.back = back->AddComponent<LoadSceneButtonController>();
    controls.back->sceneType = SceneLoaderEvents::LOAD_CATALOG;
    // Saving and leaving are two components on the same object, and this flag is what asks the
    // scene change to wait for the save.
    controls.back->waitForSaveIconsChanges = true;

    // A child of the parent and not of the panel, so it covers more than the strip and does not
    // slide away with it.
    controls.flash = Flash(parent);
    controls.screenshot->screenshootAnim = controls.flash;
    panel->SetActive(true);
    return controls;
}

ColoringCanvasEvents* ControlsBuilder::AddCanvasEvents(engine::PaintCanvasView* view) {
    if (!view) {
        engine::Log::Error("ControlsBuilder needs the canvas to tell the bus about");
        return nullptr;
    }
    // Call this once per canvas: a second component would take over the stroke callbacks in its
    // Start and add another listener for save requests, so that each request would save twice.
    auto* events = view->gameObject()->AddComponent<ColoringCanvasEvents>();
    // Has to be set before the component's Start, which registers nothing when it finds no canvas.
    events->view = view;
    return events;
}

}  // namespace game
