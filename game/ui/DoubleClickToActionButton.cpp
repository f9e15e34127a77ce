/*
 * Alternates between waiting and armed, with firstClick as the state and the interactable flag
 * following it. TakesTaps guards both taps, and the second one also reports an analytics event
 * before the click listeners run.
 */
#include "game/ui/DoubleClickToActionButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

void DoubleClickToActionButton::Start() {
    firstClick = true;
    SetInteractable(false);
}

bool DoubleClickToActionButton::TakesTaps() const {
    return isActiveAndEnabled() && engine::CanvasGroup::InteractableAt(gameObject()) &&
           !TutorialContext::IsTutorialOnColoringStage();
}

void DoubleClickToActionButton::OnClick() {
    if (!TakesTaps()) {
        return;
    }
    if (firstClick) {
        firstClick = false;
        SetInteractable(true);
        return;
    }
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::CLEARED_CANVAS);
    }
    // The click action may destroy this button, so the reference is tested before its members are
    // touched again.
    engine::Ref<DoubleClickToActionButton> self(this);
    Button::OnClick();
    if (self) {
        firstClick = true;
        SetInteractable(false);
    }
}

}  // namespace game
