/*
 * Each tap asks the renderer for the opposite of its current full-screen state; without a renderer
 * the tap does nothing.
 */
#include "game/coloring/FullScreenButtonController.h"

#include "engine/render/Renderer.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void FullScreenButtonController::Start() {
    ListenToClicks(this, button, &FullScreenButtonController::OnClick);
}

void FullScreenButtonController::OnClick() {
    if (engine::Renderer* renderer = engine::Renderer::Instance()) {
        renderer->SetFullScreen(!renderer->fullScreen());
    }
}

}  // namespace game
