/*
 * Takes the box through its taps and keeps the child prompted in between. A tap inside the click
 * zone goes to Grow twice and then to Open; currentState_ names the tap to come, and
 * lastClickState_ shuts the box to taps once the opening starts. The prompts are reached through
 * the gift messages or through three looping reminder routines. Animations raise
 * animationInProgress_ before they start and lower it through an end action, and the reminders
 * hold back while it is up.
 */
#include "game/tutorial/GiftTutorialController.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/AnimationEvent.h"
#include "game/events/GiftEvents.h"
#include "game/events/TutorialEvents.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

void GiftTutorialController::Awake() {
    // Bound at creation: the step that makes the gift asks for its prompts right after.
    using Handler = Messenger<>::Handler;
    engine::GameObject* owner = gameObject();
    Messenger<>::AddListener(GIFT_EVENTS::SHAKE,
                             Handler::Bind(this, &GiftTutorialController::PlayShakeAnimation),
                             owner);
    Messenger<>::AddListener(GIFT_EVENTS::OPEN_AUDIO,
                             Handler::Bind(this, &GiftTutorialController::PlayOpenAudio), owner);
    Messenger<>::AddListener(GIFT_EVENTS::POINTER,
                             Handler::Bind(this, &GiftTutorialController::PlayPointingAnimation),
                             owner);
    Messenger<>::AddListener(GIFT_EVENTS::RUN_IDLE_TIMER,
                             Handler::Bind(this, &GiftTutorialController::RunIdleTimers), owner);
}

// Restarts rather than adds: the old routines are stopped first, so repeated calls leave one
// reminder of each kind, counting its interval anew.
void GiftTutorialController::RunIdleTimers() {
    StopIdleTimers();
    audioReminder_ = StartRoutine(ReminderRoutine(this, Reminder::AUDIO));
    shakeReminder_ = StartRoutine(ReminderRoutine(this, Reminder::SHAKE));
    handReminder_ = StartRoutine(ReminderRoutine(this, Reminder::HAND));
}

void GiftTutorialController::StopIdleTimers() {
    for (engine::RoutineHandle* handle : {&audioReminder_, &shakeReminder_, &handReminder_}) {
        // A stopped handle is emptied below, so a call with no timers running does nothing.
        if (*handle) {
            StopRoutine(*handle);
            *handle = {};
        }
    }
}

void GiftTutorialController::PlayPointingAnimation() {
    // The opened box asks for no more taps.
    if (lastClickState_) {
        return;
    }
    animationInProgress_ = true;
    if (GiftAnimationController* anim = animController.Get()) {
        anim->PlayPointingAnimation(ClearAnimationInProgress());
    }
}

// The state's value, 1 to 3, serves as the shake's number: a box that has grown once is at 2 and
// asks for shake 2.
void GiftTutorialController::PlayShakeAnimation() {
    animationInProgress_ = true;
    if (GiftAnimationController* anim = animController.Get()) {
        anim->PlayShakeAnimation(static_cast<int>(currentState_), ClearAnimationInProgress());
    } else {
        // With no animation there is no end action, so the flag is lowered here; left up, it would
        // hold the reminders back for good.
        animationInProgress_ = false;
    }
    PlayEffect(Voice(&VoiceOverStorage::GetBoxShake, "box_shake"));
    PlayEffect(boxShakeSound);
}

void GiftTutorialController::PlayBoxIncreasingAudio() {
    PlayEffect(Voice(&VoiceOverStorage::GetBoxGrow, "box_grow"));
    PlayEffect(boxGrowSound);
}

// Goes out as a voice, not an effect, and leaves animationInProgress_ alone, so this prompt does
// not delay the other reminders.
void GiftTutorialController::PlayOpenAudio() {
    VoiceOverStorage::Clip clip = Voice(&VoiceOverStorage::GetVoiceStart, "voice_start");
    if (clip && AudioScript::Instance) {
        AudioScript::Instance->PlayVoice(clip);
    }
}

void GiftTutorialController::BroadcastStepPassed() {
    // Lowered before the broadcast: a listener may start the next step's pointing, which raises
    // the flag again, and clearing it afterwards would undo that.
    animationInProgress_ = false;
    Messenger<>::Broadcast(TUTORIAL_EVENTS::STEP_PASSED);
}

void GiftTutorialController::OnPointerDown(engine::PointerEventData& event) {
    if (lastClickState_ || !clickZoneRT || !clickZoneRT->WorldRect().Contains(event.position)) {
        return;
    }
    if (currentState_ == GIFT_STATES::ON_THIRD_CLICK) {
        Open();
    } else {
        Grow();
    }
}

// Reads currentState_, so it must run before Grow advances it. The changes add up: the first tap
// raises the zone by 20 and enlarges it by 20 by 40, the second by 40 and 80 by 100, which makes
// 60 up and 100 by 140 larger in all.
void GiftTutorialController::ScaleUpClickZoneRT() {
    engine::RectTransform* zone = clickZoneRT.Get();
    if (!zone) {
        return;
    }
    // The box grows from its bottom, so the zone rises as it widens.
    const bool first = currentState_ == GIFT_STATES::ON_FIRST_CLICK;
    const engine::Vector2 up = first ? engine::Vector2{0, 20} : engine::Vector2{0, 40};
    const engine::Vector2 larger = first ? engine::Vector2{20, 40} : engine::Vector2{80, 100};
    zone->SetAnchoredPosition(zone->anchoredPosition() + up);
    zone->SetSizeDelta(zone->sizeDelta() + larger);
}

std::string GiftTutorialController::UiDumpState() const {
    // Checked first, because Open leaves currentState_ at ON_THIRD_CLICK.
    if (lastClickState_) {
        return "OPENED";
    }
    switch (currentState_) {
        case GIFT_STATES::ON_FIRST_CLICK:
            return "ON_FIRST_CLICK";
        case GIFT_STATES::ON_SECOND_CLICK:
            return "ON_SECOND_CLICK";
        case GIFT_STATES::ON_THIRD_CLICK:
            return "ON_THIRD_CLICK";
    }
    return "";
}

void GiftTutorialController::Grow() {
    if (AudioScript::Instance) {
        AudioScript::Instance->StopVoiceMusicIfPlays();
    }
    animationInProgress_ = true;
    if (GiftAnimationController* anim = animController.Get()) {
        anim->PlayIncrementSizeAnimation(static_cast<int>(currentState_), StepPassed(false));
    } else {
        BroadcastStepPassed();
    }
    ScaleUpClickZoneRT();
    PlayBoxIncreasingAudio();
    // Advanced only after the animation and the click zone have used the old value: the first tap
    // plays growth 1 and leaves 2 here. OnPointerDown sends ON_THIRD_CLICK to Open, so this never
    // goes past 3.
    currentState_ = static_cast<GIFT_STATES>(static_cast<int>(currentState_) + 1);
    RunIdleTimers();
}

void GiftTutorialController::Open() {
    // Stopped first, so that no reminder shakes the box or points at it while it opens.
    StopIdleTimers();
    if (AudioScript::Instance) {
        AudioScript::Instance->StopVoiceMusicIfPlays();
    }
    PlayEffect(Voice(&VoiceOverStorage::GetBoxUnpacked, "box_unpacked"));
    PlayEffect(boxUnpackSound);
    animationInProgress_ = true;
    // Set before the animation starts, so further taps during the opening are ignored.
    lastClickState_ = true;
    if (GiftAnimationController* anim = animController.Get()) {
        anim->PlayOpenAnimation(StepPassed(true));
    } else {
        StepPassed(true)();
    }
}

// The animation may finish after this controller is gone, so the action holds a Ref and tests it
// instead of capturing a bare this.
GiftAnimationController::EndAction GiftTutorialController::ClearAnimationInProgress() {
    return [self = engine::Ref<GiftTutorialController>(this)] {
        if (self) {
            self->animationInProgress_ = false;
        }
    };
}

GiftAnimationController::EndAction GiftTutorialController::StepPassed(bool thenShowLobby) {
    return [self = engine::Ref<GiftTutorialController>(this), thenShowLobby] {
        if (self) {
            self->BroadcastStepPassed();
        }
        // Outside the check on self: the lobby is shown even if the gift has gone by then, and
        // after the step is passed.
        if (thenShowLobby) {
            Messenger<>::Broadcast(ANIMATION_EVENT::SHOW);
        }
    };
}

VoiceOverStorage::Clip GiftTutorialController::Voice(VoiceGetter getter, const char* key) {
    VoiceOverStorage::Clip clip =
        VoiceOverStorage::Instance ? (VoiceOverStorage::Instance->*getter)() : nullptr;
    // The insertion succeeds only the first time for a key, so a reminder that repeats does not
    // repeat the warning. A missing store counts as a missing clip.
    if (!clip && reportedMissing_.insert(key).second) {
        engine::Log::Warning(std::string("The gift's voice clip ") + key +
                             " is missing: the gift goes on without it");
    }
    return clip;
}

void GiftTutorialController::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip) {
    if (AudioScript::Instance) {
        AudioScript::Instance->PlaySound(clip);
    }
}

// Asked again before each wait, so a changed interval, or a driver that appears later, takes
// effect from the next round.
float GiftTutorialController::IntervalOf(Reminder reminder) {
    const TutorialManager* driver = TutorialManager::Instance;
    switch (reminder) {
        case Reminder::AUDIO:
            return driver ? driver->GetIdleAudioTimerSeconds() : kDefaultAudioSeconds;
        case Reminder::SHAKE:
            return driver ? driver->GetIdleBoxShaleTimerSeconds() : kDefaultShakeSeconds;
        case Reminder::HAND:
            return driver ? driver->GetIdleHandTimerSeconds() : kDefaultHandSeconds;
    }
    return kDefaultAudioSeconds;
}

engine::Routine GiftTutorialController::ReminderRoutine(GiftTutorialController* self,
                                                        Reminder reminder) {
    while (TutorialContext::IsTutorialMode() && self->isActiveAndEnabled()) {
        // The interval counts from the end of the running animation, not from the tap: after a
        // growth of 2 seconds, a 5 second reminder comes about 7 seconds after the tap.
        while (self->animationInProgress_) {
            co_await engine::NextFrame{};
        }
        co_await engine::WaitSeconds{IntervalOf(reminder)};
        switch (reminder) {
            case Reminder::AUDIO:
                self->PlayOpenAudio();
                break;
            case Reminder::SHAKE:
                self->PlayShakeAnimation();
                break;
            case Reminder::HAND:
                self->PlayPointingAnimation();
                break;
        }
    }
}

}  // namespace game
