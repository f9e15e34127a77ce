/*
 * Runs in the paint scene and asks for the hand, the voice and the idle timer, without creating a
 * stage object itself.
 */
#include "game/tutorial/SelectColorStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

SelectColorStep::SelectColorStep() : TutorialStep(SceneLoader::kPaintScene) {}

void SelectColorStep::DoStep() {
    engine::Log::Info("Шаг 7.");
    TutorialContext::PlayColorPointerAnimation();
    TutorialContext::PlayClickColorAudio();
    TutorialContext::RunColorIdleTimer();
}

}  // namespace game
