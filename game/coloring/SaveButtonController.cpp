/*
 * Turns a tap into a SAVE_CHANGES broadcast and, when asked to, answers the finished save with a
 * sound and a bounce. awaitingSave_ links the two: it is set before the broadcast and lets
 * OnIconChanged react only while a save begun here is pending, until ICON_SAVED clears it.
 * ICON_CHANGED therefore has to arrive before ICON_SAVED for the bounce to play.
 */
#include "game/coloring/SaveButtonController.h"

#include <cmath>
#include <numbers>

#include "engine/core/GameObject.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/CanvasEvents.h"
#include "game/tutorial/TutorialContext.h"
#include "game/ui/ButtonClicks.h"

namespace game {

namespace {

using PageHandler = Messenger<std::shared_ptr<ColoringPageConfig>>::Handler;

}  // namespace

void SaveButtonController::Start() {
    ListenToClicks(this, button, &SaveButtonController::OnSaveChanges);
    // Bounce scales from this stored value, so a bounce cut short by another cannot leave the
    // button larger for good.
    restScale_ = transform().localScale();
    Messenger<std::shared_ptr<ColoringPageConfig>>::AddListener(
        CANVAS_EVENTS::ICON_CHANGED, PageHandler::Bind(this, &SaveButtonController::OnIconChanged),
        gameObject());
    Messenger<>::AddListener(CANVAS_EVENTS::ICON_SAVED,
                             Messenger<>::Handler::Bind(this, &SaveButtonController::OnIconSaved),
                             gameObject());
}

void SaveButtonController::OnSaveChanges() {
    if (!isActiveAndEnabled()) {
        return;
    }
    engine::Ref<SaveButtonController> self(this);
    // Set first: a save written within the call reports before it returns.
    awaitingSave_ = true;
    Messenger<>::Broadcast(CANVAS_EVENTS::SAVE_CHANGES);
    // A listener may destroy this object during the broadcast, so self is tested before members
    // are read.
    if (self && staysOffAfterSave && !TutorialContext::IsTutorialMode() && button) {
        button->SetEnabled(false);
    }
}

// The new icon is announced only after a save that wrote it.
void SaveButtonController::OnIconChanged(const std::shared_ptr<ColoringPageConfig>&) {
    if (!awaitingSave_ || !signWhenSaved || !gameObject()->activeInHierarchy()) {
        return;
    }
    if (AudioScript::Instance) {
        AudioScript::Instance->PlaySound(savedSound);
    }
    StopRoutine(bounce_);
    bounce_ = StartRoutine(Bounce());
}

void SaveButtonController::OnIconSaved() {
    awaitingSave_ = false;
}

engine::Routine SaveButtonController::Bounce() {
    for (float elapsed = 0; elapsed < kBounceSeconds; elapsed += engine::Time::deltaTime()) {
        // Half a sine wave: the factor is 1 at the start, 1.2 at 0.15 s and back near 1 towards
        // 0.3 s.
        const float grow =
            1 + (kBounceScale - 1) * std::sin(std::numbers::pi_v<float> * elapsed / kBounceSeconds);
        transform().SetLocalScale(restScale_ * grow);
        co_await engine::NextFrame{};
    }
    // The last frame's factor is usually still above 1, so the rest scale is set exactly.
    transform().SetLocalScale(restScale_);
}

}  // namespace game
