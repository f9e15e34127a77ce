/*
 * Answers a button click by clearing the canvas's selected page and then asking the application's
 * scene manager for the named scene.
 */
#include "game/coloring/OpenSceneOnClickController.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/paint/PaintCanvasView.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void OpenSceneOnClickController::Start() {
    ListenToClicks(this, button, &OpenSceneOnClickController::OnClick);
}

void OpenSceneOnClickController::OnClick() {
    // Cleared before the application is looked up, so the page is forgotten even when no scene can
    // be opened.
    engine::PaintCanvasView::ClearSelectedPage();
    engine::Application* app = engine::Application::Instance();
    if (!app) {
        engine::Log::Error("Cannot open scene " + SceneName + ": the application is not running");
        return;
    }
    // The scene manager logs a name it does not know.
    (void)app->scenes().LoadScene(SceneName);
}

}  // namespace game
