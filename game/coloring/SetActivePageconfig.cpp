/*
 * Hands its page config to the canvas on a click, and does nothing while either is unset.
 */
#include "game/coloring/SetActivePageconfig.h"
#include "game/ui/ButtonClicks.h"

namespace game {

void SetActivePageconfig::Start() {
    ListenToClicks(this, button, &SetActivePageconfig::OnClick);
}

void SetActivePageconfig::OnClick() {
    if (canvas && pageConfig) {
        canvas->SetPageConfig(pageConfig);
    }
}

}  // namespace game
