/*
 * Each frame compares the instrument announced on the bus with its own, so one choice shows the
 * matching frame and hides the others without the frames knowing one another.
 */
#include "game/coloring/FrameController.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/ToolsEvents.h"

namespace game {

void FrameController::Start() {
    Messenger<INSTRUMENT_TYPE>::AddListener(
        TOOLS_EVENTS::TOOLS_CLICKED,
        Messenger<INSTRUMENT_TYPE>::Handler::Bind(this, &FrameController::OnToolsClicked),
        gameObject());
    Show(visibleInStart);
}

void FrameController::OnToolsClicked(const INSTRUMENT_TYPE& type) {
    Show(type == instrumentType);
}

void FrameController::Show(bool visible) {
    gameObject()->SetActive(visible);
    // Without a linked button only the frame itself is switched.
    if (ChangeBrushOnClickController* button = instrument.Get()) {
        if (visible) {
            button->ToolsSelectedEffect();
        } else {
            button->ToolsUnselectedEffect();
        }
    }
}

}  // namespace game
