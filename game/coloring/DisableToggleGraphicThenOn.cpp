/*
 * Finds its toggle and graphic once at the start, then sets the graphic from the toggle's value,
 * directly the first time and through a listener after that.
 */
#include "game/coloring/DisableToggleGraphicThenOn.h"

namespace game {

void DisableToggleGraphicThenOn::Start() {
    if (!toggle) {
        toggle = GetComponent<engine::Toggle>();
    }
    if (!toggle) {
        return;
    }
    if (!targetGraphic) {
        targetGraphic = toggle->GetComponent<engine::Graphic>();
    }
    toggle->AddValueChangedListener([self = engine::Ref(this)](bool on) {
        if (self) {
            self->OnValueChanged(on);
        }
    });
    // The listener hears only later changes, so the starting state is applied here.
    OnValueChanged(toggle->isOn());
}

void DisableToggleGraphicThenOn::OnValueChanged(bool on) {
    if (targetGraphic) {
        targetGraphic->SetEnabled(!on);
    }
}

}  // namespace game
