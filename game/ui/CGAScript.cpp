/*
 * Moves the canvas group's alpha towards a target by a constant step per fixed tick. Showing and
 * hiding both go through StartFade, which ends the running routine before starting the next, so
 * two fades never pull at the same alpha.
 */
#include "game/ui/CGAScript.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"

namespace game {

void CGAScript::Awake() {
    canvas = GetComponent<engine::CanvasGroup>();
    if (!canvas) {
        engine::Log::Warning("CGAScript on " + name() + " has no CanvasGroup to fade");
    }
}

void CGAScript::ShowGroup(float showTime) {
    StartFade(1, showTime);
}

void CGAScript::HideGroup(float hideTime) {
    StartFade(0, hideTime);
}

void CGAScript::SetAlpha(float alpha) {
    StopFade();
    if (canvas) {
        canvas->SetAlpha(alpha);
    }
}

void CGAScript::StopFade() {
    StopRoutine(fade_);
    fade_ = {};
}

void CGAScript::StartFade(float target, float seconds) {
    StopFade();
    if (!canvas) {
        return;
    }
    // Without a positive time the step would be infinite or point away from the target, and
    // the fade would never arrive.
    if (!(seconds > 0)) {
        canvas->SetAlpha(target);
        return;
    }
    // The step carries the direction in its sign: from 1 to 0 in 1 second with a tick of 0.02 it
    // is -1 / 50 = -0.02.
    const float step = (target - canvas->alpha()) / (seconds / engine::Time::fixedDeltaTime);
    fade_ = StartRoutine(Fade(target, step));
}

engine::Routine CGAScript::Fade(float target, float step) {
    while (canvas) {
        // Repeated float additions can miss the target by a rounding error, so the last bit is a
        // jump.
        if (std::abs(canvas->alpha() - target) <= kArrivalTolerance) {
            canvas->SetAlpha(target);
            co_return;
        }
        canvas->SetAlpha(canvas->alpha() + step);
        co_await engine::WaitFixed{};
    }
}

}  // namespace game
