#pragma once
// The tutorial's gift in the lobby: three taps on the box, the first two make it grow and the
// third opens it; a voice, a shake and the pointing hand remind the child while it waits.

#include <memory>
#include <set>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/IUiDumpState.h"
#include "engine/ui/RectTransform.h"
#include "game/helper/VoiceOverStorage.h"
#include "game/tutorial/GiftAnimationController.h"

namespace game {

class GiftTutorialController : public engine::Component,
                               public engine::IPointerDownHandler,
                               public engine::IUiDumpState {
public:
    enum class GIFT_STATES { ON_FIRST_CLICK = 1, ON_SECOND_CLICK = 2, ON_THIRD_CLICK = 3 };

    // The reminder intervals while there is no tutorial driver to ask.
    static constexpr float kDefaultShakeSeconds = 5;
    static constexpr float kDefaultHandSeconds = 5;
    static constexpr float kDefaultAudioSeconds = 10;

    // Set by the builder before the object wakes.
    engine::Ref<GiftAnimationController> animController;
    engine::Ref<engine::RectTransform> clickZoneRT;
    // The box's own effects, played with the voice store's lines of the same names.
    std::shared_ptr<engine::AudioClip> boxShakeSound;
    std::shared_ptr<engine::AudioClip> boxGrowSound;
    std::shared_ptr<engine::AudioClip> boxUnpackSound;

    void RunIdleTimers();
    void StopIdleTimers();
    void PlayPointingAnimation();
    void PlayShakeAnimation();
    void PlayBoxIncreasingAudio();
    void PlayOpenAudio();
    void BroadcastStepPassed();
    void OnPointerDown(engine::PointerEventData& event) override;
    void ScaleUpClickZoneRT();

    GIFT_STATES currentState() const { return currentState_; }
    bool lastClickState() const { return lastClickState_; }
    bool animationInProgress() const { return animationInProgress_; }
    // The tap that comes next ("ON_FIRST_CLICK" to "ON_THIRD_CLICK"), or "OPENED".
    std::string UiDumpState() const override;

protected:
    void Awake() override;

private:
    enum class Reminder { AUDIO, SHAKE, HAND };
    using VoiceGetter = VoiceOverStorage::Clip (VoiceOverStorage::*)();

    static engine::Routine ReminderRoutine(GiftTutorialController* self, Reminder reminder);
    static float IntervalOf(Reminder reminder);

    void Grow();
    void Open();
    // A cleared flag for the end of the animation it guards, whoever ends it.
    GiftAnimationController::EndAction ClearAnimationInProgress();
    GiftAnimationController::EndAction StepPassed(bool thenShowLobby);
    // The current voice language's clip; a missing one is logged once.
    VoiceOverStorage::Clip Voice(VoiceGetter getter, const char* key);
    static void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip);

    engine::RoutineHandle audioReminder_;
    engine::RoutineHandle shakeReminder_;
    engine::RoutineHandle handReminder_;
    bool lastClickState_ = false;
    bool animationInProgress_ = false;
    GIFT_STATES currentState_ = GIFT_STATES::ON_FIRST_CLICK;
    std::set<std::string> reportedMissing_;
};

}  // namespace game
