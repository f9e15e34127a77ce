#pragma once
// The undo button of the coloring screen: it responds only while the canvas has a step to
// undo, and undoes one step when tapped.

#include "game/coloring/CanvasHistoryButton.h"

namespace game {

class UndoActiveButtonController : public CanvasHistoryButton {
public:
    UndoActiveButtonController()
        : CanvasHistoryButton(USER_STAT_ACTION::UNDO_ACTION, AMPLITUDE_EVENT_TYPE::CANCEL_ACTION) {}

    void OnUndo() { Step(); }

protected:
    bool HasStep(const engine::PaintCanvasView& canvas) const override { return canvas.CanUndo(); }
    void TakeStep(engine::PaintCanvasView& canvas) override { canvas.Undo(); }
};

}  // namespace game
