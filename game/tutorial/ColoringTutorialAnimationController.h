#pragma once
// The pointing hand of the coloring stage: its tap gesture, played once in place, and its slide
// across the page. A new gesture replaces the one that plays.

#include <functional>

#include "engine/anim/Armature.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class ColoringTutorialAnimationController : public engine::Component {
public:
    static constexpr char POINTING_TRIGGER[] = "animtion0";
    // The stage's first tap gesture waits for the screen to settle around the new object.
    static constexpr float kFirstGestureDelay = 1;
    // The slide, in world units (screen pixels), and its length in seconds.
    static constexpr float kSlideDistance = 100;
    static constexpr float kSlideSeconds = 2;

    // Without it the prompts are voice only.
    engine::Ref<engine::Armature> pointerArma;
    bool isFirstAnimation = true;

    // The end action runs once the gesture is over and the hand hidden again; a gesture the
    // armature lacks is logged and leaves the hand shown, without the end action.
    void PlayPointerAnimation(std::function<void()> onEndAction);
    void PlayCanvasAnimation(std::function<void()> onEndAction);

protected:
    void Start() override;

private:
    static engine::Routine PointerRoutine(ColoringTutorialAnimationController* self, bool delay,
                                          std::function<void()> onEndAction);
    static engine::Routine SlideRoutine(ColoringTutorialAnimationController* self,
                                        std::function<void()> onEndAction);
    void StartGesture(engine::Routine routine);

    engine::RoutineHandle gesture_;
};

}  // namespace game
