#include "game/coloring/ColoringCanvasEvents.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/ui/EventSystem.h"
#include "game/content/ColoringPageConfig.h"
#include "game/core/Messenger.h"
#include "game/events/CanvasEvents.h"
#include "game/events/ColoringTutorialEvents.h"
#include "game/events/FingerUpEvents.h"
#include "game/events/PanelControlEvents.h"

namespace game {

namespace {

// The canvas, something drawn on it, or no interface element at all is under the point.
bool OverCanvasOrNothing(const engine::PaintCanvasView& canvas, engine::Vector2 screenPoint) {
    engine::GameObject* hit = engine::EventSystem::RaycastAll(screenPoint);
    if (!hit) {
        return true;
    }
    for (; hit; hit = hit->parent()) {
        if (hit == canvas.gameObject()) {
            return true;
        }
    }
    return false;
}

}  // namespace

void ColoringCanvasEvents::Start() {
    engine::PaintCanvasView* canvas = view.Get();
    if (!canvas) {
        engine::Log::Error("ColoringCanvasEvents on " + gameObject()->name() +
                           " has no canvas to listen to");
        return;
    }
    engine::Ref<ColoringCanvasEvents> self(this);
    canvas->onStrokeBegan = [self](engine::Vector2) {
        if (self) {
            self->OnStrokeBegan();
        }
    };
    canvas->onStrokeMoved = [self](engine::Vector2) {
        if (self) {
            self->OnStrokeMoved();
        }
    };
    canvas->onStrokeEnded = [self](engine::Vector2 screenPoint) {
        if (self) {
            self->OnStrokeEnded(screenPoint);
        }
    };
    Messenger<>::AddListener(CANVAS_EVENTS::SAVE_CHANGES,
                             Messenger<>::Handler::Bind(this, &ColoringCanvasEvents::OnSaveChanges),
                             gameObject());
}

void ColoringCanvasEvents::OnStrokeBegan() {
    panelsHidden_ = false;
}

// The panels wait for the stroke to move, so that a tap (a fill above all) leaves them in
// place for the colour the child taps next.
void ColoringCanvasEvents::OnStrokeMoved() {
    engine::PaintCanvasView* canvas = view.Get();
    if (!panelsHidden_ && canvas && canvas->canvas().stroking()) {
        panelsHidden_ = true;
        Messenger<>::Broadcast(PANEL_CONTROL_EVENTS::HIDE_PANEL);
    }
    Messenger<>::Broadcast(PANEL_CONTROL_EVENTS::SHOW_PANEL);
}

void ColoringCanvasEvents::OnStrokeEnded(engine::Vector2 screenPoint) {
    engine::PaintCanvasView* canvas = view.Get();
    // A finger lifted over a button ends the stroke without the celebration; the button
    // handles the tap itself.
    if (!endAnimationAllowed || !canvas || !OverCanvasOrNothing(*canvas, screenPoint)) {
        return;
    }
    Messenger<>::Broadcast(COLORING_TUTORIAL_EVENTS::USER_END_PAINT);
    Messenger<>::Broadcast(PANEL_CONTROL_EVENTS::SHOW_PANEL);
    // The interface is drawn straight onto the screen, so the screen point is the world point.
    Messenger<engine::Vector2>::Broadcast(FINGER_UP_EVENTS::ANIM, screenPoint);
}

void ColoringCanvasEvents::OnSaveChanges() {
    engine::PaintCanvasView* canvas = view.Get();
    if (!canvas) {
        engine::Log::Error("ColoringCanvasEvents on " + gameObject()->name() +
                           " has no canvas to save");
        Messenger<>::Broadcast(CANVAS_EVENTS::ICON_SAVED);
        return;
    }
    auto page = std::dynamic_pointer_cast<ColoringPageConfig>(canvas->page());
    canvas->SaveThen([page](bool saved) {
        if (saved && page) {
            Messenger<std::shared_ptr<ColoringPageConfig>>::Broadcast(CANVAS_EVENTS::ICON_CHANGED,
                                                                      page);
        }
        // Sent after a failed save too: a return button waiting for it must still let the
        // child leave.
        Messenger<>::Broadcast(CANVAS_EVENTS::ICON_SAVED);
    });
}

}  // namespace game
