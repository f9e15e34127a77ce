#pragma once
// What the undo and redo buttons share: a link to the canvas, a button that responds only
// while the canvas has a step to take, and a tap that takes one step outside the tutorial's
// coloring stage and records it.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/ui/Button.h"
#include "game/stats/AmplitudeEventType.h"
#include "game/stats/UserStatAction.h"

namespace game {

class CanvasHistoryButton : public engine::Component {
public:
    engine::Ref<engine::PaintCanvasView> Canvas;
    // The button on this object unless set before the first frame.
    engine::Ref<engine::Button> button;

protected:
    CanvasHistoryButton(USER_STAT_ACTION action, AMPLITUDE_EVENT_TYPE event)
        : action_(action), event_(event) {}

    virtual bool HasStep(const engine::PaintCanvasView& canvas) const = 0;
    virtual void TakeStep(engine::PaintCanvasView& canvas) = 0;
    void Step();

    void Start() override;
    void Update() override;

private:
    USER_STAT_ACTION action_;
    AMPLITUDE_EVENT_TYPE event_;
};

}  // namespace game
