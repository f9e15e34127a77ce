/*
 * Runs the hand's two gestures as routines that share one handle, gesture_, so at most one of them
 * is in charge of the hand. Each shows the hand, animates it, hides it and then calls the end
 * action. Without a hand armature a request returns at once and its end action is not called.
 */
#include "game/tutorial/ColoringTutorialAnimationController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/AnimUtil.h"

namespace game {

void ColoringTutorialAnimationController::Start() {
    if (!pointerArma) {
        engine::Log::Warning("The coloring tutorial on " + gameObject()->name() +
                             " has no hand: its prompts are voice only");
    }
}

void ColoringTutorialAnimationController::PlayPointerAnimation(std::function<void()> onEndAction) {
    if (!pointerArma) {
        return;
    }
    // The flag is used up before the routine starts, so a second request skips the delay even when
    // it replaces the first one during its wait.
    const bool delay = isFirstAnimation;
    isFirstAnimation = false;
    StartGesture(PointerRoutine(this, delay, std::move(onEndAction)));
}

void ColoringTutorialAnimationController::PlayCanvasAnimation(std::function<void()> onEndAction) {
    if (!pointerArma) {
        return;
    }
    StartGesture(SlideRoutine(this, std::move(onEndAction)));
}

// A replaced gesture would otherwise wait for a state that no longer advances.
void ColoringTutorialAnimationController::StartGesture(engine::Routine routine) {
    if (gesture_) {
        StopRoutine(gesture_);
    }
    gesture_ = StartRoutine(std::move(routine));
}

engine::Routine ColoringTutorialAnimationController::PointerRoutine(
    ColoringTutorialAnimationController* self, bool delay, std::function<void()> onEndAction) {
    if (delay) {
        co_await engine::WaitSeconds{kFirstGestureDelay};
    }
    // Fetched after the wait, since the armature may have gone in the meantime.
    engine::Armature* armature = self->pointerArma.Get();
    if (!armature) {
        co_return;
    }
    engine::Ref<engine::GameObject> hand(armature->gameObject());
    hand->SetActive(true);
    co_await AnimUtil::PlayArmatureOnce(armature, POINTING_TRIGGER, [hand, onEndAction] {
        if (hand) {
            hand->SetActive(false);
        }
        if (onEndAction) {
            onEndAction();
        }
    });
}

engine::Routine ColoringTutorialAnimationController::SlideRoutine(
    ColoringTutorialAnimationController* self, std::function<void()> onEndAction) {
    engine::Armature* armature = self->pointerArma.Get();
    engine::Ref<engine::GameObject> hand(armature->gameObject());
    hand->SetActive(true);
    armature->StopAll();
    engine::Transform& transform = hand->transform();
    // The slide begins wherever the hand stands and leaves it at the far end, so the caller has to
    // place the hand before each slide.
    const engine::Vector3 start = transform.position();
    const engine::Vector3 target{start.x + kSlideDistance, start.y, start.z};
    float progress = 0;
    while (progress < 1) {
        // A frame of 0.1 s adds 0.05 to the progress, which is 5 units of the 100; the clamp makes
        // the last step land on the target.
        progress = std::min(1.0f, progress + engine::Time::deltaTime() / kSlideSeconds);
        transform.SetPosition(start + (target - start) * progress);
        if (progress < 1) {
            co_await engine::NextFrame{};
            // The transform reference belongs to the hand, so this check must come before the loop
            // uses it again.
            if (!hand) {
                co_return;
            }
        }
    }
    hand->SetActive(false);
    if (onEndAction) {
        onEndAction();
    }
}

}  // namespace game
