/*
 * Switches a button between its two looks and keeps one choice per group without the buttons
 * knowing each other. A press selects this button, broadcasts its type and group, and then calls
 * the form's operation. Listening buttons compare the pair with their own to decide whether to
 * give way.
 */
#include "game/popups/SelectableButtonController.h"

#include "game/core/Messenger.h"

namespace game {

void SelectableButtonController::Awake() {
    buttonImg = gameObject()->GetComponent<engine::Image>();
}

void SelectableButtonController::OnEnable() {
    Show(false);
}

void SelectableButtonController::Start() {
    Messenger<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>::AddListener(
        SELECTABLE_BUTTON_EVENT::BUTTON_CLICKED,
        Messenger<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>::Handler::Bind(
            this, &SelectableButtonController::OnButtonClicked),
        gameObject());
}

void SelectableButtonController::OnPointerDown(engine::PointerEventData&) {
    // A selected button ignores further presses, so a choice can be replaced but not taken back.
    if (buttonClicked) {
        return;
    }
    Show(true);
    Messenger<SELECTABLE_BUTTON_TYPE, SELECTABLE_BUTTON_GROUP>::Broadcast(
        SELECTABLE_BUTTON_EVENT::BUTTON_CLICKED, type, group);
    if (onSelected) {
        onSelected();
    }
}

void SelectableButtonController::OnButtonClicked(SELECTABLE_BUTTON_TYPE clickedButtontype,
                                                 SELECTABLE_BUTTON_GROUP clickedButtonGroup) {
    // The pressed button hears its own broadcast as well; the type test keeps it selected.
    if (clickedButtonGroup == group && clickedButtontype != type) {
        Show(false);
    }
}

void SelectableButtonController::Show(bool selected) {
    buttonClicked = selected;
    if (selectedEffectGO) {
        selectedEffectGO->SetActive(selected);
    }
    const std::shared_ptr<engine::Sprite>& sprite =
        selected ? selectedButtonImage : unSelectedButtonImage;
    if (buttonImg && sprite) {
        buttonImg->SetSprite(sprite);
    }
}

}  // namespace game
