/*
 * Switches the popup's object off, and leaves one that is already off alone.
 */
#include "game/popups/BasePopupController.h"

#include "engine/core/GameObject.h"

namespace game {

void BasePopupController::ClosePopup() {
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
    }
}

}  // namespace game
