/*
 * Puts an age check between the tap and the parents' popup. A tap reports to the statistics, shows
 * the gate and adds two listeners, and either answer from the gate takes both out again. The
 * listening_ flag marks that span, so the listeners are added and removed in pairs.
 */
#include "game/lobby/ParentsButtonController.h"

#include "engine/core/GameObject.h"
#include "game/core/Messenger.h"
#include "game/device/PushManager.h"
#include "game/events/AgeCheckEvent.h"
#include "game/popups/PopupManagerLight.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"

namespace game {

// While listening_ is set a gate is already up, so further taps neither report nor open a second
// one.
void ParentsButtonController::ShowParentsPopup() {
    if ((animator && animator->IsInState(0, kHiddenState)) || TutorialContext::IsTutorialMode() ||
        listening_) {
        return;
    }
    if (StatInfoController::Instance) {
        StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::OPEN_PARENTS_PAGE);
        StatInfoController::Instance->AddAmplitudeEvent(
            AMPLITUDE_EVENT_TYPE::CLICK_ON_PARENTS_PAGE);
    }
    // Leaves before listening_ is set, so a gate that did not show does not block the next tap.
    if (!PopupManagerLight::Instance ||
        !PopupManagerLight::Instance->ShowAgeCheckPopupWithAmplitudeEvent("From_parentsButton")) {
        return;
    }
    // Taken out by hand, on the gate's answer or when the button goes: an owner would take them
    // out again and warn about keys the bus no longer knows.
    listening_ = true;
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &ParentsButtonController::OnShowParentsPopup));
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &ParentsButtonController::RemoveListeners));
}

void ParentsButtonController::OnShowParentsPopup() {
    // Done first, so that a CLOSED event following the success finds nothing left to remove.
    RemoveListeners();
    if (PopupManagerLight::Instance) {
        PopupManagerLight::Instance->ShowPopup(protocol::PopupType::FOR_PARENTS);
    }
    if (PushManager::Instance) {
        PushManager::Instance->OnParentsPageOpened();
    }
}

// Called on either answer and on destruction; the flag turns a repeated call into a no-op.
void ParentsButtonController::RemoveListeners() {
    if (!listening_) {
        return;
    }
    listening_ = false;
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &ParentsButtonController::OnShowParentsPopup));
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &ParentsButtonController::RemoveListeners));
}

void ParentsButtonController::OnDestroy() {
    RemoveListeners();
}

}  // namespace game
