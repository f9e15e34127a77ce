/*
 * Ties the step to the lobby scene; starting it only logs and asks TutorialContext for the gift's
 * pointing hand.
 */
#include "game/tutorial/IncrementGiftSizeStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

IncrementGiftSizeStep::IncrementGiftSizeStep() : TutorialStep(SceneLoader::kLobbyScene) {}

void IncrementGiftSizeStep::DoStep() {
    engine::Log::Info("Шаг 2.");
    TutorialContext::PlayGiftPointingAnimation();
}

}  // namespace game
