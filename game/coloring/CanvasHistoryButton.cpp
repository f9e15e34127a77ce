/*
 * Polls the canvas each frame to enable the button, and on a tap takes the step first and then
 * records the action and event given to the constructor.
 */
#include "game/coloring/CanvasHistoryButton.h"

#include "engine/core/Log.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void CanvasHistoryButton::Start() {
    if (!Canvas) {
        engine::Log::Error("you have to provide link to the Canvas for this component (" +
                           gameObject()->name() + ")");
    }
    ListenToClicks(this, button, &CanvasHistoryButton::Step);
}

void CanvasHistoryButton::Update() {
    if (button) {
        button->SetInteractable(Canvas && HasStep(*Canvas));
    }
}

void CanvasHistoryButton::Step() {
    // Update leaves the button enabled during the tutorial's coloring stage, so a tap made then is
    // dropped here.
    if (TutorialContext::IsTutorialOnColoringStage() || !Canvas) {
        return;
    }
    TakeStep(*Canvas);
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(action_);
        StatInfoController::Instance->AddAmplitudeEvent(event_);
    }
}

}  // namespace game
