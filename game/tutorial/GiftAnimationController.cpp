/*
 * Plays the box's shake, growth and open animations, the pointing hand and the bobbing
 * decorations, each in its own routine. Box and hand routines first wait until pendingArt has come
 * down to zero and then fetch their armature. A box routine calls its end action even when the
 * animation cannot be played, so whatever is chained to it goes on; a pointing request without a
 * hand drops it. Opening also starts the helper's delayed entrance.
 */
#include "game/tutorial/GiftAnimationController.h"

#include <algorithm>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "game/core/AnimUtil.h"
#include "game/helper/HelperContext.h"

namespace game {

void GiftAnimationController::Start() {
    for (const engine::Ref<engine::Transform>& decoration : upDownDecorations) {
        // The two lists differ only in the sign of the first leg, so their decorations move
        // against each other.
        static_cast<void>(StartRoutine(BobRoutine(this, decoration, kBobDistance)));
    }
    for (const engine::Ref<engine::Transform>& decoration : downUpDecorations) {
        static_cast<void>(StartRoutine(BobRoutine(this, decoration, -kBobDistance)));
    }
}

void GiftAnimationController::PlayShakeAnimation(int shakeNumber, EndAction onEndAction) {
    // The number is appended directly to the trigger text: shake 2 plays the animation named
    // SHAKE_TRIGGER followed by "2".
    PlayBox(SHAKE_TRIGGER + std::to_string(shakeNumber), std::move(onEndAction));
}

void GiftAnimationController::PlayIncrementSizeAnimation(int incrementNumber,
                                                         EndAction onEndAction) {
    PlayBox(INCREMENT_SIZE_TRIGGER + std::to_string(incrementNumber), std::move(onEndAction));
}

void GiftAnimationController::PlayOpenAnimation(EndAction onEndAction) {
    // Started beside the box routine, so the entrance delay counts from the request, even while
    // the box still waits for its art.
    StartHelperEntrance();
    PlayBox(OPEN_TRIGGER, std::move(onEndAction));
}

void GiftAnimationController::PlayPointingAnimation(EndAction onEndAction) {
    if (!pointerArma) {
        if (!reportedNoHand_) {
            reportedNoHand_ = true;
            engine::Log::Warning("The gift has no pointing hand: the reminders wait for the box");
        }
        return;
    }
    // A new gesture takes over from one still running, whose end would hide the hand under it.
    if (pointingRoutine_) {
        StopRoutine(pointingRoutine_);
    }
    pointingRoutine_ = StartRoutine(PointingRoutine(this, std::move(onEndAction)));
}

engine::Vector2 GiftAnimationController::BoxScreenCenter() const {
    // Without a box armature the controller's own object stands in. A rect at x 200 with width 300
    // gives 350; an object without a RectTransform gives its plain position.
    engine::GameObject* box = boxArma ? boxArma->gameObject() : gameObject();
    if (auto* rect = dynamic_cast<engine::RectTransform*>(&box->transform())) {
        const engine::Rect bounds = rect->WorldRect();
        return {bounds.x + bounds.width / 2, bounds.y + bounds.height / 2};
    }
    const engine::Vector3 position = box->transform().position();
    return {position.x, position.y};
}

void GiftAnimationController::StartHelperEntrance() {
    // The nearest enabled canvas above runs the entrance, and this component only if there is
    // none. The routine gets the box centre by value and no pointer to the controller, so it needs
    // nothing from the gift once started.
    engine::Component* host = this;
    for (engine::GameObject* above = gameObject()->parent(); above; above = above->parent()) {
        auto* canvas = above->GetComponent<engine::Canvas>();
        if (canvas && canvas->isActiveAndEnabled()) {
            host = canvas;
            break;
        }
    }
    static_cast<void>(host->StartRoutine(HelperEntranceRoutine(BoxScreenCenter())));
}

void GiftAnimationController::PlayBox(std::string name, EndAction onEndAction) {
    static_cast<void>(StartRoutine(PlayBoxRoutine(this, std::move(name), std::move(onEndAction))));
}

engine::Routine GiftAnimationController::PlayBoxRoutine(GiftAnimationController* self,
                                                        std::string name, EndAction onEndAction) {
    // Checked once a frame. The armature is fetched after this loop, so one that was set during
    // the wait is used.
    while (self->pendingArt > 0) {
        co_await engine::NextFrame{};
    }
    engine::Armature* box = self->boxArma.Get();
    if (!box) {
        engine::Log::Error("The gift has no box armature to play " + name);
    } else if (!box->HasAnimation(name)) {
        engine::Log::Error(box->name() + " has no animation " + name);
    } else {
        co_await AnimUtil::PlayArmatureOnce(box, name, nullptr);
        // Only the open animation is followed by a hold, which keeps the opened box in view before
        // the end action runs.
        if (name == OPEN_TRIGGER) {
            co_await engine::WaitSeconds{kOpenHoldSeconds};
        }
    }
    if (onEndAction) {
        onEndAction();
    }
}

engine::Routine GiftAnimationController::PointingRoutine(GiftAnimationController* self,
                                                         EndAction onEndAction) {
    while (self->pendingArt > 0) {
        co_await engine::NextFrame{};
    }
    engine::Armature* hand = self->pointerArma.Get();
    if (!hand) {
        co_return;
    }
    hand->gameObject()->SetActive(true);
    if (!hand->HasAnimation(POINTING_TRIGGER)) {
        engine::Log::Error(hand->name() + " has no animation " + POINTING_TRIGGER);
    } else {
        co_await AnimUtil::PlayArmatureOnce(hand, POINTING_TRIGGER, nullptr);
    }
    // The hand may have gone during its gesture, so it is fetched again instead of using the
    // earlier pointer.
    if (engine::Armature* still = self->pointerArma.Get()) {
        still->gameObject()->SetActive(false);
    }
    if (onEndAction) {
        onEndAction();
    }
}

engine::Routine GiftAnimationController::BobRoutine(GiftAnimationController* self,
                                                    engine::Ref<engine::Transform> decoration,
                                                    float firstLeg) {
    if (!decoration) {
        co_return;
    }
    // Both ends are measured once from the resting place, so repeated legs cannot drift. With y at
    // 10 and a first leg of 4 the decoration goes to 14, then 6, then 14 again; the first leg
    // covers 4 units, the later ones 8 in the same time.
    const engine::Vector3 start = decoration->localPosition();
    const engine::Vector3 first = start + engine::Vector3{0, firstLeg, 0};
    const engine::Vector3 second = start - engine::Vector3{0, firstLeg, 0};
    while (decoration && self->gameObject()->activeInHierarchy()) {
        co_await MoveRoutine(decoration, first, kBobSeconds);
        co_await MoveRoutine(decoration, second, kBobSeconds);
    }
}

engine::Routine GiftAnimationController::MoveRoutine(engine::Ref<engine::Transform> decoration,
                                                     engine::Vector3 target, float seconds) {
    if (!decoration) {
        co_return;
    }
    const engine::Vector3 from = decoration->localPosition();
    float progress = 0;
    while (progress < 1) {
        // Each leg gives up at least one frame before it moves, which keeps the loop in BobRoutine
        // from running on without a pause.
        co_await engine::NextFrame{};
        if (!decoration) {
            co_return;
        }
        // The clamp ends the leg exactly on the target, even when a long frame would carry it
        // past.
        progress = std::min(1.0f, progress + engine::Time::deltaTime() / seconds);
        decoration->SetLocalPosition(engine::Vector3::Lerp(from, target, progress));
    }
}

engine::Routine GiftAnimationController::HelperEntranceRoutine(engine::Vector2 position) {
    co_await engine::WaitSeconds{kHelperEntranceSeconds};
    // The position was measured when the opening was requested, so a box that moves during the
    // delay does not change where the helper appears.
    HelperContext::ActivateHelper(position);
}

}  // namespace game
