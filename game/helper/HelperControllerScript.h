#pragma once
// The helper in the current scene: where it stands, its one pending wait and its moves, which
// vanish it, put it at the target and let it emerge there. Positions are world positions of
// the screen canvas, i.e. screen pixels.

#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/Ref.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Vector2.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/IUiDumpState.h"
#include "engine/ui/RectTransform.h"
#include "game/helper/HelperModel.h"
#include "game/helper/HelperStateAction.h"

namespace game {

class HelperAnimationControllerScript;
class HelperSoundController;

class HelperControllerScript : public engine::Component, public engine::IUiDumpState {
public:
    static constexpr engine::Vector2 kParkingPosition{-10000, -10000};

    void CalmAction();
    void SleepAction();
    // Ignored while the child paints.
    void ClickOnHelperAction();
    void WaitFor(float waitTime, HelperStateAction onWaitEndAction);
    // Sleeps again calmTime from now.
    void ResetWait();
    void ChangePositionWithWaitEndAct(engine::Vector2 target, float waitTime,
                                      HelperStateAction onEndWaitAct, bool useLaughtAnimOnEndMove);
    // Jumps out of the gift and stands there until a scene gives it a strategy.
    void HelperActionsAfterGiftTaked(engine::Vector2 giftPosition);
    void Joy();
    void UserBeginPaint();
    void UserEndPaint();

    // Each returns the seconds the behaviour waits before its next step.
    float PlayCalmAnimation();
    float PlaySleepAnimation();
    float PlayLaughAnimation();
    float PlayVanishAnimation();
    float PlayEmergenceAnimation();

    bool IsSleepState() const { return sleepState_; }
    bool IsUsingTeleport() const { return usingTeleport_; }
    bool IsUserBeginPaint() const { return userBeginPaint_; }
    bool IsTutorJoyActInColoringScene() const { return tutorJoyActInColoringScene_; }
    bool IsWaiting() const { return static_cast<bool>(waitTimer_); }
    // Whole pixels: fractions of the positions do not count.
    bool IsHelperOnCalmPosition() const;
    bool IsHelperOutOfCanvas() const;
    engine::Rect GetHelpersRect() const;
    // The helper's size on the screen.
    engine::Vector2 GetHelpersPixelSize() const;
    const engine::Canvas* GetCanvas() const { return canvas_.Get(); }
    engine::Vector2 Position() const;
    // The nearest position at which the whole helper is on the screen.
    engine::Vector2 KeptOnScreen(engine::Vector2 position) const;

    const std::optional<HelperModel>& GetHelperModel() const { return helperModel_; }
    void SetHelperModel(HelperModel model) { helperModel_ = std::move(model); }

    // "Moving", "Waiting", "Sleep", "Vanished" or "Standing".
    std::string UiDumpState() const override;

protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    struct MoveEnding {
        HelperStateAction action;
        std::optional<float> waitTime;
    };

    static engine::Routine MoveRoutine(HelperControllerScript* self, bool laugh, MoveEnding ending);
    static engine::Routine WaitRoutine(HelperControllerScript* self, float seconds,
                                       HelperStateAction action);
    static engine::Routine JoyRoutine(HelperControllerScript* self);
    static engine::Routine EmergenceRoutine(HelperControllerScript* self);
    // A clip of no length still takes a frame, so that a step never runs in the same frame as
    // the one before it.
    static engine::WaitAwaiter ClipWait(float seconds);

    void StartMove(engine::Vector2 target, bool laugh, MoveEnding ending);
    void StopWaitTimer();
    void StopMoveRoutine();
    void SetPosition(engine::Vector2 position);
    // A new screen size moves the helper, its calm position and a pending target along, and
    // keeps the helper wholly on the screen.
    void FollowScreenSize();
    void ReportMissing(const char* what);

    std::optional<HelperModel> helperModel_;
    engine::RectTransform* selfTransform_ = nullptr;
    engine::Ref<engine::Canvas> canvas_;
    engine::Ref<HelperAnimationControllerScript> helperAnimationController_;
    engine::Ref<HelperSoundController> helperSoundController_;
    engine::RoutineHandle waitTimer_;
    engine::RoutineHandle moveRoutine_;
    engine::RoutineHandle joyRoutine_;
    // Where the running move puts the helper once it has vanished.
    engine::Vector2 moveTarget_;
    engine::Vector2 screenSize_;
    bool usingTeleport_ = false;
    bool tutorJoyActInColoringScene_ = false;
    bool sleepState_ = false;
    bool userBeginPaint_ = false;
    bool reportedMissing_ = false;
};

}  // namespace game
