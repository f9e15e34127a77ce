/*
 * Carries out the helper's behaviour as a chain of clips, moves and waits. The actions in
 * HelperModel receive this object and the current HelperData, and a finished wait or move hands
 * over to the next action, so the chain goes on by itself. Painting breaks the chain:
 * UserBeginPaint stops the running routines and UserEndPaint starts it anew. Without a model the
 * chain simply ends, and without an animation controller it continues with waits of one frame.
 */
#include "game/helper/HelperControllerScript.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/helper/HelperAnimationControllerScript.h"
#include "game/helper/HelperSoundController.h"

namespace game {

void HelperControllerScript::Awake() {
    // Null when the object has a plain transform; GetHelpersRect then returns an empty rectangle.
    selfTransform_ = dynamic_cast<engine::RectTransform*>(&transform());
    helperAnimationController_ = GetComponent<HelperAnimationControllerScript>();
    helperSoundController_ = GetComponent<HelperSoundController>();
    if (engine::GameObject* canvasObject = engine::GameObject::Find("Canvas")) {
        canvas_ = canvasObject->GetComponent<engine::Canvas>();
    }
    // This is the size FollowScreenSize compares with, and scales from, at the first change.
    if (canvas_) {
        const engine::Rect rect = canvas_->pixelRect();
        screenSize_ = {rect.width, rect.height};
    }
}

void HelperControllerScript::OnDestroy() {
    helperModel_.reset();
    canvas_ = nullptr;
    StopWaitTimer();
    StopMoveRoutine();
}

void HelperControllerScript::CalmAction() {
    sleepState_ = false;
    if (helperModel_) {
        helperModel_->GetHelperAction()->Calm(*this, *helperModel_->GetHelperData());
    }
}

void HelperControllerScript::SleepAction() {
    if (helperModel_) {
        helperModel_->GetHelperAction()->Sleep(*this, *helperModel_->GetHelperData());
    }
}

void HelperControllerScript::ClickOnHelperAction() {
    if (userBeginPaint_ || !helperModel_) {
        return;
    }
    sleepState_ = false;
    helperModel_->GetHelperAction()->ClickOnHelperAction(*this, *helperModel_->GetHelperData());
}

void HelperControllerScript::WaitFor(float waitTime, HelperStateAction onWaitEndAction) {
    // There is one wait at a time: a new one cancels the old, whose action then never runs.
    StopWaitTimer();
    waitTimer_ = StartRoutine(WaitRoutine(this, waitTime, std::move(onWaitEndAction)));
}

void HelperControllerScript::ResetWait() {
    if (helperModel_) {
        WaitFor(helperModel_->GetHelperData()->GetCalmTime(),
                helperModel_->GetHelperAction()->SleepCallable());
    }
}

void HelperControllerScript::ChangePositionWithWaitEndAct(engine::Vector2 target, float waitTime,
                                                          HelperStateAction onEndWaitAct,
                                                          bool useLaughtAnimOnEndMove) {
    sleepState_ = false;
    // A pending wait must not start its calm or sleep action in the middle of the move.
    StopWaitTimer();
    StartMove(target, useLaughtAnimOnEndMove, MoveEnding{std::move(onEndWaitAct), waitTime});
}

void HelperControllerScript::HelperActionsAfterGiftTaked(engine::Vector2 giftPosition) {
    sleepState_ = false;
    StopWaitTimer();
    // The empty ending holds neither a wait nor an action, so MoveRoutine schedules nothing after
    // the laugh.
    StartMove(giftPosition, true, MoveEnding{});
}

void HelperControllerScript::Joy() {
    sleepState_ = false;
    joyRoutine_ = StartRoutine(JoyRoutine(this));
}

void HelperControllerScript::UserBeginPaint() {
    // Cleared here because stopping MoveRoutine below keeps it from reaching its own line that
    // does so.
    usingTeleport_ = false;
    // Forgets an earlier joy, so that UserEndPaint reacts to one that came during this painting.
    tutorJoyActInColoringScene_ = false;
    sleepState_ = false;
    userBeginPaint_ = true;
    // Both stops come before the vanish, or a leftover step could play another clip over it or
    // move the helper.
    StopWaitTimer();
    StopMoveRoutine();
    PlayVanishAnimation();
}

void HelperControllerScript::UserEndPaint() {
    sleepState_ = false;
    // There are three ways back. A helper off the canvas goes through its calm action at once; one
    // that laughed during the painting skips the emergence and waits the action downtime before
    // calm; otherwise it emerges first and then waits the same downtime.
    if (IsHelperOutOfCanvas()) {
        CalmAction();
    } else if (tutorJoyActInColoringScene_) {
        if (helperModel_) {
            WaitFor(helperModel_->GetHelperData()->GetActionDowntime(),
                    helperModel_->GetHelperAction()->CalmCallable());
        }
    } else {
        moveRoutine_ = StartRoutine(EmergenceRoutine(this));
    }
    // Cleared last, so the calm action called above still sees IsUserBeginPaint as true.
    userBeginPaint_ = false;
}

float HelperControllerScript::PlayCalmAnimation() {
    sleepState_ = false;
    if (!helperAnimationController_) {
        ReportMissing("animation controller");
        return 0;
    }
    return helperAnimationController_->PlayCalmAnimation();
}

float HelperControllerScript::PlaySleepAnimation() {
    sleepState_ = true;
    // Cancels the pending wait, so that it cannot wake the helper from the sleep starting here.
    StopWaitTimer();
    if (!helperAnimationController_) {
        ReportMissing("animation controller");
        return 0;
    }
    return helperAnimationController_->PlaySleepAnimation();
}

float HelperControllerScript::PlayLaughAnimation() {
    sleepState_ = false;
    // The sound does not depend on the animation controller and plays without it too.
    if (helperSoundController_) {
        helperSoundController_->PlayJoySound();
    }
    if (!helperAnimationController_) {
        ReportMissing("animation controller");
        return 0;
    }
    return helperAnimationController_->PlayLaughtAnimation();
}

float HelperControllerScript::PlayVanishAnimation() {
    sleepState_ = false;
    if (helperSoundController_) {
        helperSoundController_->PlayVanishSound();
    }
    if (!helperAnimationController_) {
        ReportMissing("animation controller");
        return 0;
    }
    return helperAnimationController_->PlayTeleportAnimation();
}

float HelperControllerScript::PlayEmergenceAnimation() {
    sleepState_ = false;
    if (helperSoundController_) {
        helperSoundController_->PlayEmergenceSound();
    }
    if (!helperAnimationController_) {
        ReportMissing("animation controller");
        return 0;
    }
    return helperAnimationController_->PlayEmergenceAnimation();
}

void HelperControllerScript::ReportMissing(const char* what) {
    if (!reportedMissing_) {
        // One warning per helper is enough, as this is reached at every clip.
        reportedMissing_ = true;
        engine::Log::Warning(std::string("The helper has no ") + what +
                             ": it goes on without animations");
    }
}

engine::Vector2 HelperControllerScript::Position() const {
    const engine::Vector3 p = transform().position();
    return {p.x, p.y};
}

void HelperControllerScript::SetPosition(engine::Vector2 position) {
    transform().SetPosition({position.x, position.y, 0});
}

bool HelperControllerScript::IsHelperOnCalmPosition() const {
    if (!helperModel_) {
        return false;
    }
    const engine::Vector2 position = Position();
    const engine::Vector2 calm = helperModel_->GetHelperData()->GetCalmPosition();
    // Truncation compares whole pixels, not distance: 120.1 and 120.9 match, while 119.9 and 120.1
    // do not.
    return std::trunc(position.x) == std::trunc(calm.x) &&
           std::trunc(position.y) == std::trunc(calm.y);
}

bool HelperControllerScript::IsHelperOutOfCanvas() const {
    if (!canvas_) {
        // No canvas counts as outside, which sends UserEndPaint straight to the calm action.
        return true;
    }
    const engine::Rect rect = canvas_->pixelRect();
    const engine::Vector2 p = Position();
    // Tests the position alone, not the helper's whole rectangle; a point exactly on an edge is
    // still inside.
    return p.x < rect.x || p.y < rect.y || p.x > rect.x + rect.width || p.y > rect.y + rect.height;
}

engine::Rect HelperControllerScript::GetHelpersRect() const {
    return selfTransform_ ? selfTransform_->rect() : engine::Rect{};
}

engine::Vector2 HelperControllerScript::GetHelpersPixelSize() const {
    const engine::Rect rect = GetHelpersRect();
    const float scale = canvas_ ? canvas_->scaleFactor() : 1;
    // The rectangle is in canvas units: a width of 200 at scale 0.5 is 100 pixels.
    return {rect.width * scale, rect.height * scale};
}

std::string HelperControllerScript::UiDumpState() const {
    // The order sets the priority: painting hides a move, a move hides sleep, and a pending wait
    // is looked at last.
    if (userBeginPaint_) {
        return "Vanished";
    }
    if (usingTeleport_) {
        return "Moving";
    }
    if (sleepState_) {
        return "Sleep";
    }
    return waitTimer_ ? "Waiting" : "Standing";
}

void HelperControllerScript::LateUpdate() {
    FollowScreenSize();
}

void HelperControllerScript::FollowScreenSize() {
    if (!canvas_) {
        return;
    }
    const engine::Rect rect = canvas_->pixelRect();
    const engine::Vector2 size{rect.width, rect.height};
    if (size.x == screenSize_.x && size.y == screenSize_.y) {
        return;
    }
    const engine::Vector2 old = screenSize_;
    screenSize_ = size;
    // Avoids dividing by zero. The new size is already stored, so after a spell at zero size the
    // next valid one becomes the baseline and moves nothing.
    if (old.x <= 0 || old.y <= 0 || size.x <= 0 || size.y <= 0) {
        return;
    }
    // Keeps the relative place: x 300 on a screen 1000 wide becomes 600 on one 2000 wide, before
    // the clamp.
    auto follow = [&](engine::Vector2 p) {
        return KeptOnScreen({p.x * size.x / old.x, p.y * size.y / old.y});
    };
    if (helperModel_) {
        // The record is shared, so its other holders see the new calm position as well.
        const std::shared_ptr<HelperData>& data = helperModel_->GetHelperData();
        data->SetCalmPosition(follow(data->GetCalmPosition()));
    }
    // MoveRoutine reads the target only after the vanish wait, so a resize during that wait still
    // takes effect.
    moveTarget_ = follow(moveTarget_);
    // At or below -5000 on either axis, half of kParkingPosition, the helper counts as parked;
    // following the resize would clamp it onto the screen.
    const engine::Vector2 position = Position();
    // A helper still parked off the screen stays there until its first move.
    if (position.x > kParkingPosition.x / 2 && position.y > kParkingPosition.y / 2) {
        SetPosition(follow(position));
    }
}

engine::Vector2 HelperControllerScript::KeptOnScreen(engine::Vector2 position) const {
    if (!canvas_) {
        return position;
    }
    const engine::Rect screen = canvas_->pixelRect();
    const engine::Vector2 size = GetHelpersPixelSize();
    auto clamp = [](float value, float low, float high) {
        // A helper larger than the screen makes low exceed high, which std::clamp does not allow,
        // so it is centred: 300 wide on a screen of 200 from x 0 gives 150 and 50, hence 100.
        return low > high ? (low + high) / 2 : std::clamp(value, low, high);
    };
    return {clamp(position.x, screen.x + size.x / 2, screen.x + screen.width - size.x / 2),
            clamp(position.y, screen.y + size.y / 2, screen.y + screen.height - size.y / 2)};
}

void HelperControllerScript::StartMove(engine::Vector2 target, bool laugh, MoveEnding ending) {
    // The target is stored in the object rather than passed to the routine, so that
    // FollowScreenSize can still adjust it.
    moveTarget_ = KeptOnScreen(target);
    moveRoutine_ = StartRoutine(MoveRoutine(this, laugh, std::move(ending)));
}

void HelperControllerScript::StopWaitTimer() {
    if (waitTimer_) {
        StopRoutine(waitTimer_);
        waitTimer_ = {};
    }
}

void HelperControllerScript::StopMoveRoutine() {
    // Joy has its own handle but is stopped together with the moves, so its closing ResetWait does
    // not run either.
    for (engine::RoutineHandle* handle : {&moveRoutine_, &joyRoutine_}) {
        if (*handle) {
            StopRoutine(*handle);
            *handle = {};
        }
    }
}

engine::WaitAwaiter HelperControllerScript::ClipWait(float seconds) {
    // Written as a negation so that NaN, like zero and negative values, waits for one frame.
    if (!(seconds > 0)) {
        return engine::NextFrame{};
    }
    return engine::WaitSeconds{seconds};
}

engine::Routine HelperControllerScript::MoveRoutine(HelperControllerScript* self, bool laugh,
                                                    MoveEnding ending) {
    // Stays true through the vanish, the emergence and the laugh; HelperHandler drops taps
    // meanwhile.
    self->usingTeleport_ = true;
    co_await ClipWait(self->PlayVanishAnimation());
    self->SetPosition(self->moveTarget_);
    co_await ClipWait(self->PlayEmergenceAnimation());
    if (laugh) {
        co_await ClipWait(self->PlayLaughAnimation());
    }
    // Cleared before the ending, so an action run from here no longer finds a move in progress.
    self->usingTeleport_ = false;
    // Tests whether a wait was given, not its length: a wait of 0 still goes through WaitFor and
    // takes a frame.
    if (ending.waitTime) {
        self->WaitFor(*ending.waitTime, std::move(ending.action));
    } else if (ending.action && self->helperModel_) {
        ending.action(*self, *self->helperModel_->GetHelperData());
    }
}

// The handle is cleared before the action runs because the action may call WaitFor, whose
// StopWaitTimer would otherwise stop this very routine.
engine::Routine HelperControllerScript::WaitRoutine(HelperControllerScript* self, float seconds,
                                                    HelperStateAction action) {
    co_await ClipWait(seconds);
    // The action may start the next wait; this one is over.
    self->waitTimer_ = {};
    if (action && self->helperModel_) {
        action(*self, *self->helperModel_->GetHelperData());
    }
}

engine::Routine HelperControllerScript::JoyRoutine(HelperControllerScript* self) {
    // Tells UserEndPaint that the helper has already shown itself, so it does not play the
    // emergence again.
    self->tutorJoyActInColoringScene_ = true;
    co_await ClipWait(self->PlayLaughAnimation());
    // The laugh is over, so StopMoveRoutine has nothing left to stop here; ResetWait then
    // schedules sleep.
    self->joyRoutine_ = {};
    self->ResetWait();
}

engine::Routine HelperControllerScript::EmergenceRoutine(HelperControllerScript* self) {
    co_await ClipWait(self->PlayEmergenceAnimation());
    // The model is looked up after the clip, so the downtime and the calm action come from the
    // strategy in force by then.
    if (self->helperModel_) {
        self->WaitFor(self->helperModel_->GetHelperData()->GetActionDowntime(),
                      self->helperModel_->GetHelperAction()->CalmCallable());
    }
}

}  // namespace game
