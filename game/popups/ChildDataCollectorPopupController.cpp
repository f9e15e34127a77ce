/*
 * Checks the form's gender and age choices, reports them and closes, or shows an error message
 * that fades out by itself. The buttons store their choices in two state fields, which sending
 * reads and each new showing resets. The privacy policy takes a separate path: the age check popup
 * comes first, and two bus listeners wait for its answer. Either answer, or the end of the form,
 * takes both listeners out through the same method.
 */
#include "game/popups/ChildDataCollectorPopupController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/platform/UrlOpener.h"
#include "game/core/EnumExtensions.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/net/InternetChecker.h"
#include "game/popups/PopupManagerLight.h"
#include "game/stats/GameTrackerManager.h"
#include "game/stats/StatInfoController.h"

namespace game {

namespace {

// The fade shrinks the alpha by a share of itself each frame, which never quite reaches zero
// in floating point: below one step of an 8-bit colour nothing shows any more.
constexpr float kInvisibleAlpha = 1.0f / 255;

// Gives the alpha for the next frame: at speed 5 and a frame of 0.02 s it keeps 1 - 0.1 = 0.9 of
// itself, so 0.7 becomes 0.63. The share is capped at 1, so a very long frame gives 0 and not a
// negative alpha.
float Faded(float alpha, float speed) {
    return alpha * (1 - std::min(1.0f, speed * engine::Time::deltaTime()));
}

}  // namespace

void ChildDataCollectorPopupController::OnEnable() {
    // Hiding the form stopped any fade.
    errorRoutine = {};
    if (errorMessageContainer) {
        errorMessageContainer->gameObject()->SetActive(false);
    }
    // The choice buttons drop their selected look in their own OnEnable, so state and look start
    // out equal.
    genderButtonsState = GENDER_BUTTONS_STATE::UNSELECTED;
    ageButtonsState = AGE_BUTTONS_STATE::UNSELECTED;
}

void ChildDataCollectorPopupController::OnDestroy() {
    RemoveAgeCheckListeners();
}

void ChildDataCollectorPopupController::SendChildData() {
    const bool reachable =
        InternetChecker::Instance && InternetChecker::Instance->IsInternetAndServerReachable();
    const bool gender = genderButtonsState != GENDER_BUTTONS_STATE::UNSELECTED;
    const bool age = ageButtonsState != AGE_BUTTONS_STATE::UNSELECTED;
    // The connection is tested before the choices, so without it the server error appears even
    // when nothing is selected.
    if (!reachable) {
        ShowError("server_not_available");
    } else if (gender && age) {
        if (StatInfoController::Instance) {
            StatInfoController::Instance->AddAmplitudeEvent(
                AMPLITUDE_EVENT_TYPE::CLOSED_DATA_CHILD_WINDOW,
                {EnumExtensions::GetName(genderButtonsState),
                 EnumExtensions::GetName(ageButtonsState)});
        }
        // PopupManagerLight::ShowChildDataPopup asks this same tracker whether the data was sent
        // before it offers the form.
        if (GameTrackerManager::Instance) {
            GameTrackerManager::Instance->SetUserSentChildData();
        }
        ClosePopup();
    } else if (gender) {
        ShowError("age_group_not_selected");
    } else if (age) {
        ShowError("gender_group_not_selected");
    } else {
        ShowError("no_group_selected");
    }
}

void ChildDataCollectorPopupController::ShowError(const std::string& key) {
    // A fade still running for the previous error would go on dimming the new message and hide it
    // too early.
    if (errorRoutine) {
        StopRoutine(errorRoutine);
        errorRoutine = {};
    }
    if (!errorMessageContainer || !errorMessage) {
        return;
    }
    errorMessage->SetLocalizedText(key);
    // An interrupted or finished fade leaves both alphas lowered, so each is put back to its
    // starting value.
    errorMessageContainer->SetColor(errorMessageContainer->color().WithAlpha(kErrorContainerAlpha));
    errorMessage->SetColor(errorMessage->color().WithAlpha(1));
    errorMessageContainer->gameObject()->SetActive(true);
    errorRoutine = StartRoutine(FadeError(engine::Ref<ChildDataCollectorPopupController>(this)));
}

// The form comes in as a Ref that is tested again after each wait, because it may be gone by then.
engine::Routine ChildDataCollectorPopupController::FadeError(
    engine::Ref<ChildDataCollectorPopupController> self) {
    co_await engine::WaitSeconds{kErrorShownSeconds};
    // The text's alpha alone ends the loop. With short frames it falls from 1 to 1/255 in about
    // ln(255) / 6 = 0.92 s, when the slower container is still near 0.007; switching the object
    // off removes that rest.
    while (self && self->errorMessageContainer && self->errorMessage &&
           self->errorMessage->color().a >= kInvisibleAlpha) {
        engine::Image& container = *self->errorMessageContainer;
        container.SetColor(container.color().WithAlpha(Faded(container.color().a, 5)));
        AbstractText& text = *self->errorMessage;
        text.SetColor(text.color().WithAlpha(Faded(text.color().a, 6)));
        co_await engine::NextFrame{};
    }
    if (self && self->errorMessageContainer) {
        self->errorMessageContainer->gameObject()->SetActive(false);
        self->errorRoutine = {};
    }
}

void ChildDataCollectorPopupController::OpenPrivacyPolicy() {
    // The popup is shown as part of the test, so no listener is added when it can't be shown.
    // Pressing again while an answer is awaited does nothing.
    if (listensToAgeCheck_ || !PopupManagerLight::Instance ||
        !PopupManagerLight::Instance->ShowAgeCheckPopupWithAmplitudeEvent(kAgeCheckSource)) {
        return;
    }
    // Taken out by hand, on the gate's answer or when the form goes: an owner would take them
    // out again and warn about keys the bus no longer knows.
    listensToAgeCheck_ = true;
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this,
                                   &ChildDataCollectorPopupController::OnPrivacyAgeCheckSuccess));
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this,
                                   &ChildDataCollectorPopupController::RemoveAgeCheckListeners));
}

void ChildDataCollectorPopupController::OnPrivacyAgeCheckSuccess() {
    // Taken out before the page opens, so passing the gate later for something else doesn't open
    // the policy.
    RemoveAgeCheckListeners();
    engine::UrlOpener::Open(PRIVACY_POLICY);
}

void ChildDataCollectorPopupController::RemoveAgeCheckListeners() {
    if (!listensToAgeCheck_) {
        return;
    }
    listensToAgeCheck_ = false;
    // Key, object and method have to match those added in OpenPrivacyPolicy.
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this,
                                   &ChildDataCollectorPopupController::OnPrivacyAgeCheckSuccess));
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this,
                                   &ChildDataCollectorPopupController::RemoveAgeCheckListeners));
}

}  // namespace game
