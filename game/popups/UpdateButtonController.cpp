/*
 * Shows the update button on the server's demand and leads through the age check popup to the
 * update address. The object waits switched off until NEED_UPDATE arrives with true, then appears
 * and requests the address, which is stored when it comes. A press opens the gate and adds two
 * listeners for its answer; success, closing or destruction takes both out again.
 */
#include "game/popups/UpdateButtonController.h"

#include "engine/core/GameObject.h"
#include "engine/platform/UrlOpener.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/events/CommandEvents.h"
#include "game/net/DevelopmentManager.h"
#include "game/popups/PopupManagerLight.h"
#include "protocol/CommandEnums.h"

namespace game {

void UpdateButtonController::Awake() {
    engine::GameObject* owner = gameObject();
    Messenger<bool>::AddListener(
        DevelopmentManager::DEVELOPMENT_EVENT::NEED_UPDATE,
        Messenger<bool>::Handler::Bind(this, &UpdateButtonController::OnNeedUpdate), owner);
    Messenger<std::string>::AddListener(
        protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE,
        Messenger<std::string>::Handler::Bind(this, &UpdateButtonController::OnPlatformUpdateUrls),
        owner);
    // The listeners above have to work while the object is off, since OnNeedUpdate is what
    // switches it on.
    owner->SetActive(false);
}

void UpdateButtonController::Start() {
    // Index 1 is the second place from the bottom, so later siblings are drawn over the button.
    transform().SetSiblingIndex(1);
    if (updateButton) {
        updateButton->SetLocalizedText("update");
    }
    if (updateDescriprion) {
        updateDescriprion->SetLocalizedText("update_description");
    }
}

void UpdateButtonController::OnDestroy() {
    RemoveListeners();
}

void UpdateButtonController::OnNeedUpdate(bool needUpdate) {
    if (!needUpdate) {
        return;
    }
    gameObject()->SetActive(true);
    // The button is already visible while the address is on its way, so platformUpdateUrl may
    // still be empty when it is pressed.
    if (DevelopmentManager::Instance) {
        DevelopmentManager::Instance->GetPlatformUpdateUrls();
    }
}

void UpdateButtonController::OnPlatformUpdateUrls(const std::string& url) {
    platformUpdateUrl = url;
}

void UpdateButtonController::UpdateClient() {
    // The flag is tested first, so a second press doesn't show the gate again or add the listeners
    // twice.
    if (listensToAgeCheck_ || !PopupManagerLight::Instance ||
        !PopupManagerLight::Instance->ShowPopup(protocol::PopupType::AGE_CHECK)) {
        return;
    }
    // Taken out by hand, on the gate's answer or when the button goes: an owner would take them
    // out again and warn about keys the bus no longer knows.
    listensToAgeCheck_ = true;
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &UpdateButtonController::OnAgeCheckSucces));
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &UpdateButtonController::RemoveListeners));
}

void UpdateButtonController::OnAgeCheckSucces() {
    // Leaving the bus comes first, and happens even when there is no address to open.
    RemoveListeners();
    // An empty address: the gate was passed, but there is nowhere to go.
    if (!platformUpdateUrl.empty()) {
        engine::UrlOpener::Open(platformUpdateUrl);
    }
}

void UpdateButtonController::RemoveListeners() {
    // OnDestroy calls this whether or not the gate was opened, so without listeners there is
    // nothing to do.
    if (!listensToAgeCheck_) {
        return;
    }
    listensToAgeCheck_ = false;
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &UpdateButtonController::OnAgeCheckSucces));
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &UpdateButtonController::RemoveListeners));
}

}  // namespace game
