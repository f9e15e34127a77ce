/*
 * Ties the step to the paint scene and, when run, asks TutorialContext for the canvas gesture, the
 * prompt and the idle timer.
 */
#include "game/tutorial/DrawingStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

DrawingStep::DrawingStep() : TutorialStep(SceneLoader::kPaintScene) {}

void DrawingStep::DoStep() {
    engine::Log::Info("Шаг 8.");
    TutorialContext::PlayCanvasColoringAnimation();
    TutorialContext::PlayClickCanvasAudio();
    TutorialContext::RunCanvasIdleTimer();
}

}  // namespace game
