/*
 * Runs one hand gesture at a time: waits if it is the first, places the hand, shows it, plays the
 * gesture, hides it and reports the end. PlayPointerAnimation supplies TargetCentre as the aim,
 * PlayGesture starts or restarts the routine, and gesture_ is set only while one is under way.
 */
#include "game/tutorial/LobbyTutorialAnimationController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AnimUtil.h"

namespace game {

void LobbyTutorialAnimationController::PlayPointerAnimation(std::function<void()> onEndAction) {
    PlayGesture([this] { return TargetCentre(); }, std::move(onEndAction));
}

// The end action runs only when a gesture reaches its end: without a hand it is dropped, and a
// restart drops that of the gesture it replaces.
void LobbyTutorialAnimationController::PlayGesture(Aim aim, std::function<void()> onEndAction) {
    if (!pointerArma) {
        if (!reportedNoHand_) {
            reportedNoHand_ = true;
            engine::Log::Warning(gameObject()->name() +
                                 " has no pointing hand: voice prompts only");
        }
        return;
    }
    // A reminder that comes while the hand still points starts the gesture over.
    if (gesture_) {
        StopRoutine(gesture_);
    }
    gesture_ = StartRoutine(GestureRoutine(this, std::move(aim), std::move(onEndAction)));
}

engine::Routine LobbyTutorialAnimationController::GestureRoutine(
    LobbyTutorialAnimationController* self, Aim aim, std::function<void()> onEndAction) {
    if (self->isFirstAnimation) {
        co_await engine::WaitSeconds{kFirstAnimationDelay};
        // Cleared only after the wait, so a gesture restarted 0.6 seconds into it waits the whole
        // second again.
        self->isFirstAnimation = false;
    }
    // Looked up after the wait, during which the hand may have been destroyed.
    engine::Ref<engine::Armature> hand = self->pointerArma;
    if (!hand) {
        self->gesture_ = {};
        co_return;
    }
    if (aim) {
        // The hand is moved while still hidden, so it does not appear at its old place first.
        if (const std::optional<engine::Vector3> at = aim()) {
            hand->transform().SetPosition(*at);
        }
    }
    hand->gameObject()->SetActive(true);
    if (hand->HasAnimation(POINTING_TRIGGER)) {
        co_await AnimUtil::PlayArmatureOnce(hand.Get(), POINTING_TRIGGER, nullptr);
    } else if (!self->reportedNoGesture_) {
        self->reportedNoGesture_ = true;
        engine::Log::Warning(self->gameObject()->name() + "'s hand has no gesture " +
                             POINTING_TRIGGER + ": it stays hidden");
    }
    // Emptied before the end action, which may start another gesture; emptying it afterwards would
    // lose the new handle.
    self->gesture_ = {};
    self->HideHand();
    if (onEndAction) {
        onEndAction();
    }
}

std::optional<engine::Vector3> LobbyTutorialAnimationController::TargetCentre() {
    engine::GameObject* target =
        targetName.empty() ? nullptr : engine::GameObject::Find(targetName);
    // The book's frame, not the item's column, which runs the carousel's whole height.
    if (target && !target->children().empty()) {
        target = target->children().front().get();
    }
    auto* rect = target ? dynamic_cast<engine::RectTransform*>(&target->transform()) : nullptr;
    if (!rect) {
        // An empty name means no target was asked for, so only a named one that is missing is
        // reported.
        if (!reportedNoTarget_ && !targetName.empty()) {
            reportedNoTarget_ = true;
            engine::Log::Warning(gameObject()->name() + " finds no " + targetName +
                                 ": the hand keeps its place");
        }
        return std::nullopt;
    }
    const engine::Rect world = rect->WorldRect();
    // The corner plus half the size: x 100 and width 60 give 130.
    return engine::Vector3{world.x + world.width / 2, world.y + world.height / 2, 0};
}

void LobbyTutorialAnimationController::HideHand() {
    if (pointerArma) {
        pointerArma->gameObject()->SetActive(false);
    }
}

}  // namespace game
