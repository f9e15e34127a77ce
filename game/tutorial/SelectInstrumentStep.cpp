/*
 * Starts the coloring stage in the paint scene. The stage object is asked for first, since the
 * pointer, voice and idle timer requests that follow are meant for it.
 */
#include "game/tutorial/SelectInstrumentStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

SelectInstrumentStep::SelectInstrumentStep() : TutorialStep(SceneLoader::kPaintScene) {}

void SelectInstrumentStep::DoStep() {
    engine::Log::Info("Шаг 6.");
    TutorialContext::CreateColoringTutorialGO();
    TutorialContext::PlayInstrumentPointerAnimation();
    TutorialContext::PlayClickInstrumentAudio();
    TutorialContext::RunInstrumentIdleTimer();
}

}  // namespace game
