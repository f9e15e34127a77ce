/*
 * Takes a tap through gallery permission and an age check popup to a saved screenshot and a flash.
 * TakeScreenShot sets pressed, registers the answer handlers and opens the popup; the answers
 * arrive as bus events, and a success starts Capture, which runs Flash only when there is a stored
 * picture. pressed blocks further taps and is shared by the tap, the answer handlers and the
 * routine, so each way out has to clear it. capturing() tells the handlers whether the routine
 * still needs it set.
 */
#include "game/coloring/ScreenShotController.h"

#include <algorithm>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/Messenger.h"
#include "game/events/AgeCheckEvent.h"
#include "game/stats/StatInfoController.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/ButtonClicks.h"

namespace game {

namespace {

// Clamping keeps a long frame from overshooting: 14 times 0.1 s gives 1.4, which is used as 1 and
// lands on the target.
float Lerp(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

}  // namespace

void ScreenShotController::Awake() {
    currStatePerm = engine::Gallery::CheckWritePermission();
}

void ScreenShotController::Start() {
    ListenToClicks(this, button, &ScreenShotController::TakeScreenShot);
}

bool ScreenShotController::capturing() const {
    return capture_ && engine::Application::Instance() &&
           engine::Application::Instance()->routines().IsRunning(capture_);
}

void ScreenShotController::TakeScreenShot() {
    if (pressed ||
        (TutorialContext::IsTutorialMode() && TutorialContext::IsTutorialOnColoringStage())) {
        return;
    }
    // The handlers are in place before the popup opens, so an answer given during the showPopup
    // call is not lost.
    AddAgeCheckListeners();
    pressed = true;
    if (currStatePerm == engine::GalleryPermission::ShouldAsk ||
        currStatePerm == engine::GalleryPermission::Denied) {
        currStatePerm = engine::Gallery::RequestWritePermission();
    }
    if (currStatePerm == engine::GalleryPermission::Granted && showPopup &&
        showPopup(protocol::PopupType::AGE_CHECK)) {
        return;
    }
    if (currStatePerm == engine::GalleryPermission::Granted && !popupWarned_) {
        popupWarned_ = true;
        engine::Log::Warning("ScreenShotController on " + gameObject()->name() +
                             " has no popup to ask for the age check; the screenshot is skipped");
    }
    // Reached without permission or a popup: the preparations are undone so that the next tap can
    // try again.
    RemoveAgeCheckListeners();
    pressed = false;
}

void ScreenShotController::OnAgeCheckSuccess() {
    // A repeated success during a capture must not start a second one over the same flash image.
    if (currStatePerm == engine::GalleryPermission::Granted && !capturing() &&
        isActiveAndEnabled()) {
        capture_ = StartRoutine(Capture());
    }
}

void ScreenShotController::OnAgeCheckFail() {
    // The listeners stay until CLOSED, so a success after a failed try in the same popup still
    // counts.
    pressed = capturing();
}

void ScreenShotController::OnAgeCheckClosed() {
    RemoveAgeCheckListeners();
    // The gate closes right after a success; the request lasts until the flash is over.
    pressed = capturing();
}

void ScreenShotController::AddAgeCheckListeners() {
    if (listening_) {
        return;
    }
    listening_ = true;
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckSuccess), gameObject());
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::FAIL,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckFail), gameObject());
    Messenger<>::AddListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckClosed), gameObject());
}

void ScreenShotController::RemoveAgeCheckListeners() {
    if (!listening_) {
        return;
    }
    listening_ = false;
    // The added handlers are not stored, so equal ones are bound again from the same object and
    // methods.
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::SUCCESS,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckSuccess));
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::FAIL,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckFail));
    Messenger<>::RemoveListener(
        AGE_CHECK_EVENT::CLOSED,
        Messenger<>::Handler::Bind(this, &ScreenShotController::OnAgeCheckClosed));
}

engine::Routine ScreenShotController::Capture() {
    if (engine::PaintCanvasView* view = textureController.Get()) {
        // The canvas may disappear while the shot is awaited, which is why textureController is
        // read again afterwards.
        co_await view->TakeScreenShot();
    } else {
        engine::Log::Error("ScreenShotController on " + gameObject()->name() +
                           " has no canvas to take the screenshot of");
    }
    // A picture that did not reach the gallery is neither counted nor celebrated.
    if (textureController && !textureController->lastScreenshot().empty()) {
        if (StatInfoController::Instance) {
            StatInfoController::Instance->AddUserAction(USER_STAT_ACTION::SCREENSHOOT);
            StatInfoController::Instance->AddAmplitudeEvent(AMPLITUDE_EVENT_TYPE::MADE_SCREEN);
        }
        co_await Flash();
    }
    pressed = false;
}

engine::Routine ScreenShotController::Flash() {
    engine::Image* image = screenshootAnim.Get();
    if (!image) {
        co_return;
    }
    image->gameObject()->SetActive(true);
    const engine::Color remembered = image->color();
    engine::Color color = remembered;
    // Each step covers a share of the gap to 1, ever smaller, so the loop stops past 0.9 instead
    // of waiting for 1. From 0 with 0.02 s frames the alpha goes 0.28, 0.48, 0.63 and passes 0.9
    // on the eighth step.
    while (color.a <= kFlashPeak) {
        color.a = Lerp(color.a, 1, kFlashInSpeed * engine::Time::deltaTime());
        image->SetColor(color);
        co_await engine::NextFrame{};
        // The image can be destroyed between frames, so it is fetched anew after each wait.
        if (!(image = screenshootAnim.Get())) {
            co_return;
        }
    }
    color.a = kFlashPeak;
    image->SetColor(color);
    co_await engine::WaitSeconds{kFlashHoldSeconds};
    while ((image = screenshootAnim.Get()) && color.a >= kFlashFloor) {
        color.a = Lerp(color.a, 0, kFlashOutSpeed * engine::Time::deltaTime());
        image->SetColor(color);
        co_await engine::NextFrame{};
    }
    if ((image = screenshootAnim.Get())) {
        // The colour from before the flash returns, so the next one starts from the same alpha.
        image->SetColor(remembered);
        image->gameObject()->SetActive(false);
    }
}

}  // namespace game
