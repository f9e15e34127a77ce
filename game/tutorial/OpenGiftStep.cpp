/*
 * Belongs to the lobby scene; starting it logs the step and asks TutorialContext for the gift's
 * hand.
 */
#include "game/tutorial/OpenGiftStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

OpenGiftStep::OpenGiftStep() : TutorialStep(SceneLoader::kLobbyScene) {}

void OpenGiftStep::DoStep() {
    engine::Log::Info("Шаг 3.");
    TutorialContext::PlayGiftPointingAnimation();
}

}  // namespace game
