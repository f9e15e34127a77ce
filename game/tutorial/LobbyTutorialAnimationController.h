#pragma once
// The pointing hand of the tutorial's lobby stage: shows the hand, plays its tap gesture once
// at the book the stage asks for and hides it again. The first gesture comes a second late.

#include <functional>
#include <optional>
#include <string>

#include "engine/anim/Armature.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector3.h"

namespace game {

class LobbyTutorialAnimationController : public engine::Component {
public:
    static constexpr char POINTING_TRIGGER[] = "animtion0";
    static constexpr float kFirstAnimationDelay = 1;

    // Set by the builder; may be absent.
    engine::Ref<engine::Armature> pointerArma;
    // The object the fingertip goes to, found by name at each gesture: the carousel renames
    // its views as they show other books. Without it the hand keeps its place.
    std::string targetName;
    bool isFirstAnimation = true;

    // Where the fingertip goes, in world units, asked for as the hand shows; none keeps the
    // hand where it is.
    using Aim = std::function<std::optional<engine::Vector3>()>;

    void PlayPointerAnimation(std::function<void()> onEndAction);

protected:
    void PlayGesture(Aim aim, std::function<void()> onEndAction);

private:
    static engine::Routine GestureRoutine(LobbyTutorialAnimationController* self, Aim aim,
                                          std::function<void()> onEndAction);
    std::optional<engine::Vector3> TargetCentre();
    void HideHand();

    engine::RoutineHandle gesture_;
    bool reportedNoHand_ = false;
    bool reportedNoGesture_ = false;
    bool reportedNoTarget_ = false;
};

}  // namespace game
