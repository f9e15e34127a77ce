#include "game/lobby/LobbyAnimationController.h"

#include "engine/core/RoutineWait.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

void LobbyAnimationController::Awake() {
    Messenger<std::string>::AddListener(
        ANIMATION_EVENT::HIDE,
        Messenger<std::string>::Handler::Bind(this, &LobbyAnimationController::Hide), gameObject());
}

void LobbyAnimationController::Start() {
    // During the tutorial's gift the lobby stays hidden until the gift has opened.
    if (TutorialContext::IsTutorialOnGiftStage()) {
        Messenger<>::AddListener(ANIMATION_EVENT::SHOW,
                                 Messenger<>::Handler::Bind(this, &LobbyAnimationController::Show),
                                 gameObject());
        return;
    }
    Show();
}

float LobbyAnimationController::SetTrigger(const std::string& trigger) const {
    for (const engine::Ref<engine::Animator>& animator : uiAnimators) {
        if (animator) {
            animator->SetTrigger(trigger);
        }
    }
    if (uiAnimators.empty() || !uiAnimators.back()) {
        return 0;
    }
    // The clip playing now, before the trigger is taken: the controller gives the state that
    // waits for a trigger the length of the transition it leads to.
    return uiAnimators.back()->GetCurrentClipLength(0);
}

void LobbyAnimationController::Show() {
    (void)StartRoutine(ShowTransition(this));
}

void LobbyAnimationController::Hide(const std::string& bookKey) {
    (void)StartRoutine(HideTransition(this, bookKey));
}

engine::Routine LobbyAnimationController::ShowTransition(
    engine::Ref<LobbyAnimationController> self) {
    const float length = self->SetTrigger(self->showTrigger);
    co_await engine::WaitSeconds{length};
    if (self) {
        Messenger<>::Broadcast(ANIMATION_EVENT::LOBBY_SHOWN);
    }
}

engine::Routine LobbyAnimationController::HideTransition(engine::Ref<LobbyAnimationController> self,
                                                         std::string bookKey) {
    const float length = self->SetTrigger(self->reversedTrigger);
    co_await engine::WaitSeconds{length};
    if (self) {
        Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, bookKey);
    }
}

}  // namespace game
