#include "game/coloring/SaveButtonController.h"

#include "game/core/Messenger.h"
#include "game/events/CanvasEvents.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void SaveButtonController::Start() {
    ListenToClicks(this, button, &SaveButtonController::OnSaveChanges);
}

void SaveButtonController::OnSaveChanges() {
    if (!isActiveAndEnabled()) {
        return;
    }
    engine::Ref<SaveButtonController> self(this);
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    if (self && !TutorialContext::IsTutorialMode() && button) {
        button->SetEnabled(false);
    }
}

}  // namespace game
