#pragma once
// Fades the canvas group on its object in or out, in equal steps at the fixed physics rate.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

class CGAScript : public engine::Component {
public:
    static constexpr float DEFAULT_TIME = 1.0f;
    // Near enough to the target to jump to it.
    static constexpr float kArrivalTolerance = 0.02f;

    engine::Ref<engine::CanvasGroup> canvas;

    // Each stops the fade that is running. A time that is not positive jumps to the target.
    void ShowGroup(float showTime = DEFAULT_TIME);
    void HideGroup(float hideTime = DEFAULT_TIME);
    // Stops the fade and sets the alpha at once.
    void SetAlpha(float alpha);
    // Leaves the alpha where the fade had taken it.
    void StopFade();

protected:
    void Awake() override;

private:
    void StartFade(float target, float seconds);
    engine::Routine Fade(float target, float step);

    engine::RoutineHandle fade_{};
};

}  // namespace game
