/*
 * Keeps one replaceable click listener on the button. ChangeContext removes only the listener it
 * added itself, by the stored number, and then registers the new action.
 */
#include "game/ui/DifferentContextButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

void DifferentContextButton::Awake() {
    buttonText = gameObject()->GetComponentInChildren<engine::Text>(true);
}

void DifferentContextButton::ChangeContext(std::function<void()> action,
                                           std::optional<std::string> caption) {
    if (actionListener_ != 0) {
        RemoveClickListener(actionListener_);
        actionListener_ = 0;
    }
    currAction = std::move(action);
    // An empty action leaves actionListener_ at zero, so the next change has nothing to remove.
    if (currAction) {
        actionListener_ = AddClickListener(currAction);
    }
    if (caption) {
        if (engine::Text* label = buttonText.Get()) {
            label->SetText(*caption);
        }
    }
}

}  // namespace game
