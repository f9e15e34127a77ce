/*
 * Runs the prompts and reminders of one stage object and ends them when the child succeeds. Two
 * independent routines repeat the voice and the hand while Reminding() holds, and the voice one
 * goes through PlayOpenAudio, as the opening prompt does. Succeed sets succeeded_, which closes
 * both entry points for good, stops the routines and leaves PassRoutine to report the pass to
 * TutorialManager. A derived class supplies the clip and the pointing gesture.
 */
#include "game/tutorial/TutorialStageController.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "game/audio/AudioScript.h"
#include "game/core/Messenger.h"
#include "game/events/TutorialEvents.h"
#include "game/helper/HelperManager.h"
#include "game/tutorial/TutorialContext.h"
#include "game/tutorial/TutorialManager.h"

namespace game {

namespace {

// Read anew before each wait, so a changed interval takes effect from the next round.
float HandSeconds() {
    return TutorialManager::Instance ? TutorialManager::Instance->GetIdleHandTimerSeconds()
                                     : TutorialStageController::kDefaultHandSeconds;
}

float AudioSeconds() {
    return TutorialManager::Instance ? TutorialManager::Instance->GetIdleAudioTimerSeconds()
                                     : TutorialStageController::kDefaultAudioSeconds;
}

}  // namespace

// A prompt still waiting is replaced, so repeated calls do not leave several due at once.
void TutorialStageController::PlayOpenAudio(float waitSec) {
    if (succeeded_) {
        return;
    }
    StopRoutineIfRuns(openAudio_);
    openAudio_ = StartRoutine(OpenAudioRoutine(this, waitSec));
}

// Stopping first keeps a second call from running two pairs of reminders side by side.
void TutorialStageController::StartIdleTimers() {
    StopIdleTimers();
    if (succeeded_) {
        return;
    }
    audioReminder_ = StartRoutine(AudioReminder(this));
    handReminder_ = StartRoutine(HandReminder(this));
}

void TutorialStageController::StopIdleTimers() {
    StopRoutineIfRuns(audioReminder_);
    StopRoutineIfRuns(handReminder_);
}

void TutorialStageController::Succeed(std::function<void()> afterPass) {
    if (succeeded_) {
        return;
    }
    // Set before anything else, so that no later call can start a prompt or a reminder again.
    succeeded_ = true;
    // Nothing more is asked of the child once the step is done.
    StopIdleTimers();
    StopRoutineIfRuns(openAudio_);
    if (AudioScript::Instance) {
        AudioScript::Instance->StopVoiceMusicIfPlays();
    }
    static_cast<void>(StartRoutine(PassRoutine(std::move(afterPass))));
}

bool TutorialStageController::Reminding() const {
    return TutorialContext::IsTutorialMode() && isActiveAndEnabled();
}

// Clearing the handle makes a repeated stop harmless.
void TutorialStageController::StopRoutineIfRuns(engine::RoutineHandle& handle) {
    if (handle) {
        StopRoutine(handle);
        handle = {};
    }
}

engine::Routine TutorialStageController::OpenAudioRoutine(TutorialStageController* self,
                                                          float waitSec) {
    std::shared_ptr<engine::AudioClip> clip = self->PromptClip();
    if (waitSec > 0) {
        co_await engine::WaitSeconds{waitSec};
    }
    // The waiting is over, so the handle is dropped and a later PlayOpenAudio has nothing to stop.
    self->openAudio_ = {};
    if (!clip) {
        // The reminder comes back here each round, so the missing clip is logged once per object.
        if (!self->reportedNoClip_) {
            self->reportedNoClip_ = true;
            engine::Log::Warning(self->gameObject()->name() +
                                 " has no voice prompt: the hand alone shows the way");
        }
        co_return;
    }
    if (AudioScript::Instance) {
        AudioScript::Instance->PlayVoice(clip);
    }
}

// The condition is tested again after the wait, as the tutorial may have ended meanwhile. With the
// default intervals the voice is due about 10 and 20 seconds after the start, the hand about every
// 5.
engine::Routine TutorialStageController::AudioReminder(TutorialStageController* self) {
    while (self->Reminding()) {
        co_await engine::WaitSeconds{AudioSeconds()};
        if (self->Reminding()) {
            self->PlayOpenAudio(0);
        }
    }
}

engine::Routine TutorialStageController::HandReminder(TutorialStageController* self) {
    while (self->Reminding()) {
        co_await engine::WaitSeconds{HandSeconds()};
        if (self->Reminding()) {
            self->PlayPointingAnimation();
        }
    }
}

// The callback is held by value because it is needed after Succeed has returned. The pass is
// broadcast before it runs, so the step is already marked done when the callback moves the child
// on.
engine::Routine TutorialStageController::PassRoutine(std::function<void()> afterPass) {
    if (HelperManager::Instance) {
        HelperManager::Instance->HelperJoy();
    }
    co_await engine::WaitSeconds{kPassDelay};
    Messenger<>::Broadcast(TUTORIAL_EVENTS::STEP_PASSED);
    if (afterPass) {
        afterPass();
    }
}

}  // namespace game
