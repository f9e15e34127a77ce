#pragma once
// What the lobby's and the catalog's stage objects share: a voice prompt after a pause, voice
// and hand reminders while the tutorial runs, and, on the child's right tap, the helper's joy,
// a second's pause, the step pass and then what the child asked for.

#include <functional>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class TutorialStageController : public engine::Component {
public:
    // The prompt's pause when the stage starts.
    static constexpr float kOpenAudioDelay = 1.5f;
    // Between the helper's joy and the step pass.
    static constexpr float kPassDelay = 1;
    // Without a tutorial driver, its defaults.
    static constexpr float kDefaultHandSeconds = 5;
    static constexpr float kDefaultAudioSeconds = 10;

    void PlayOpenAudio(float waitSec);
    void StopIdleTimers();
    virtual void PlayPointingAnimation() = 0;

protected:
    void StartIdleTimers();
    // The current voice language's prompt of the stage; none when it has no clip.
    virtual std::shared_ptr<engine::AudioClip> PromptClip() = 0;
    // Once a stage object: a later success (a second tap) is ignored.
    void Succeed(std::function<void()> afterPass);

private:
    static engine::Routine OpenAudioRoutine(TutorialStageController* self, float waitSec);
    static engine::Routine AudioReminder(TutorialStageController* self);
    static engine::Routine HandReminder(TutorialStageController* self);
    static engine::Routine PassRoutine(std::function<void()> afterPass);
    bool Reminding() const;
    void StopRoutineIfRuns(engine::RoutineHandle& handle);

    engine::RoutineHandle openAudio_;
    engine::RoutineHandle audioReminder_;
    engine::RoutineHandle handReminder_;
    bool succeeded_ = false;
    bool reportedNoClip_ = false;
};

}  // namespace game
