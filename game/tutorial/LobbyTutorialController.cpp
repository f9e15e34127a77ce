/*
 * Links the lobby's tutorial messages to the stage's prompts and to its ending. Three plain
 * messages start the voice, the idle timers and the hand, while STEP_SUCCEED brings the key of the
 * chosen book, which is passed on to the lobby's HIDE message through Succeed.
 */
#include "game/tutorial/LobbyTutorialController.h"

#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/LobbyTutorialEvents.h"
#include "game/helper/VoiceOverStorage.h"

namespace game {

void LobbyTutorialController::Awake() {
    engine::GameObject* owner = gameObject();
    using Plain = Messenger<>::Handler;
    Messenger<>::AddListener(LOBBY_TUTORIAL_EVENTS::OPEN_AUDIO,
                             Plain::Bind(this, &LobbyTutorialController::OnOpenAudio), owner);
    Messenger<>::AddListener(LOBBY_TUTORIAL_EVENTS::RUN_IDLE_TIMER,
                             Plain::Bind(this, &LobbyTutorialController::RunIdleTimer), owner);
    Messenger<>::AddListener(LOBBY_TUTORIAL_EVENTS::POINTER,
                             Plain::Bind(this, &LobbyTutorialController::PlayPointingAnimation),
                             owner);
    // This message carries a string, so it is registered with the string Messenger, apart from the
    // plain ones above.
    Messenger<std::string>::AddListener(
        LOBBY_TUTORIAL_EVENTS::STEP_SUCCEED,
        Messenger<std::string>::Handler::Bind(this, &LobbyTutorialController::OnStepSucceed),
        owner);
}

void LobbyTutorialController::OnOpenAudio() {
    PlayOpenAudio(kOpenAudioDelay);
}

void LobbyTutorialController::RunIdleTimer() {
    StartIdleTimers();
}

void LobbyTutorialController::PlayPointingAnimation() {
    if (animController) {
        // Nothing here waits for the gesture to end, and the gesture routine accepts an empty end
        // action.
        animController->PlayPointerAnimation(nullptr);
    }
}

void LobbyTutorialController::OnStepSucceed(const std::string& ProductKey) {
    BroadcastStepPassedAfterAnimation(ProductKey);
}

void LobbyTutorialController::BroadcastStepPassedAfterAnimation(const std::string& ProductKey) {
    // The lobby plays its leave transition and then opens that book's catalog.
    Succeed([ProductKey] { Messenger<std::string>::Broadcast(ANIMATION_EVENT::HIDE, ProductKey); });
}

// Gives null while there is no voice store.
std::shared_ptr<engine::AudioClip> LobbyTutorialController::PromptClip() {
    return VoiceOverStorage::Instance ? VoiceOverStorage::Instance->GetVoicePetLobby() : nullptr;
}

}  // namespace game
