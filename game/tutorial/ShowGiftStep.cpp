/*
 * Starts the tutorial in the lobby scene. The gift object is requested before the voice, shake,
 * pointer and reminder requests, because those are addressed to it.
 */
#include "game/tutorial/ShowGiftStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

ShowGiftStep::ShowGiftStep() : TutorialStep(SceneLoader::kLobbyScene) {}

void ShowGiftStep::DoStep() {
    engine::Log::Info("Шаг 1.");
    TutorialContext::CreateGiftGO();
    TutorialContext::PlayGiftOpenAudio();
    TutorialContext::PlayGiftShakeAnimation();
    TutorialContext::PlayGiftPointingAnimation();
    TutorialContext::RunGiftIdleTimer();
}

}  // namespace game
