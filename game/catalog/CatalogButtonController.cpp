/*
 * Switches an arrow button's object on or off when CatalogController broadcasts SHOW_BUTTONS or
 * DISABLE_BUTTONS. Start hides the button only if neither has arrived, so an early answer is not
 * undone.
 */
#include "game/catalog/CatalogButtonController.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/events/CatalogEvents.h"

namespace game {

// Listening begins here and not in Start, because the answer may come before Start runs.
void CatalogButtonController::Awake() {
    // Bound to the object, so an inactive button still hears that it should show itself.
    Messenger<>::AddListener(
        CATALOG_EVENTS::SHOW_BUTTONS,
        Messenger<>::Handler::Bind(this, &CatalogButtonController::OnShowButtons), gameObject());
    Messenger<>::AddListener(
        CATALOG_EVENTS::DISABLE_BUTTONS,
        Messenger<>::Handler::Bind(this, &CatalogButtonController::OnDisableButtons), gameObject());
}

void CatalogButtonController::Start() {
    if (!answered_) {
        gameObject()->SetActive(false);
    }
}

void CatalogButtonController::OnShowButtons() {
    answered_ = true;
    if (!gameObject()->activeSelf()) {
        gameObject()->SetActive(true);
    }
}

void CatalogButtonController::OnDisableButtons() {
    answered_ = true;
    if (gameObject()->activeSelf()) {
        gameObject()->SetActive(false);
    }
}

}  // namespace game
