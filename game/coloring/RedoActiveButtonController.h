#pragma once
// The redo button of the coloring screen: it responds only while the canvas has a step to
// redo, and redoes one step when tapped.

#include "game/coloring/CanvasHistoryButton.h"

namespace game {

class RedoActiveButtonController : public CanvasHistoryButton {
public:
    RedoActiveButtonController()
        : CanvasHistoryButton(USER_STAT_ACTION::REDO_ACTION,
                              AMPLITUDE_EVENT_TYPE::RETURNED_ACTION) {}

    void OnRedo() { Step(); }

protected:
    bool HasStep(const engine::PaintCanvasView& canvas) const override { return canvas.CanRedo(); }
    void TakeStep(engine::PaintCanvasView& canvas) override { canvas.Redo(); }
};

}  // namespace game
