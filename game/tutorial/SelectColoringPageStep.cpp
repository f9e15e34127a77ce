/*
 * Works in the catalog scene: creates the catalog's stage object first, then asks for the voice
 * prompt, the pointing hand and the idle timer in turn.
 */
#include "game/tutorial/SelectColoringPageStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

SelectColoringPageStep::SelectColoringPageStep() : TutorialStep(SceneLoader::kCatalogScene) {}

void SelectColoringPageStep::DoStep() {
    engine::Log::Info("Шаг 5.");
    TutorialContext::CreateCatalogTutorialGO();
    TutorialContext::PlayCatalogOpenColoringAudio();
    TutorialContext::PlayCatalogPointerAnimation();
    TutorialContext::RunCatalogIdleTimer();
}

}  // namespace game
