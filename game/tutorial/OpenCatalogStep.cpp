/*
 * Creates the lobby stage object before asking for its voice, hand and idle timer, because its
 * message listeners are added only in its Awake.
 */
#include "game/tutorial/OpenCatalogStep.h"

#include "engine/core/Log.h"
#include "game/scenes/SceneLoader.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

OpenCatalogStep::OpenCatalogStep() : TutorialStep(SceneLoader::kLobbyScene) {}

void OpenCatalogStep::DoStep() {
    engine::Log::Info("Шаг 4.");
    TutorialContext::CreateLobbyTutorialGO();
    TutorialContext::PlayLobbyOpenCatalogAudio();
    TutorialContext::PlayLobbyAnimalsPointerAnimation();
    TutorialContext::RunLobbyIdleTimer();
}

}  // namespace game
