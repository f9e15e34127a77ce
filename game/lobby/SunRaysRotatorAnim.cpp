/*
 * Turns the rays by one step each frame, from a routine that runs between enabling and disabling.
 */
#include "game/lobby/SunRaysRotatorAnim.h"

#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "game/core/RotationUtil.h"

namespace game {

void SunRaysRotatorAnim::OnEnable() {
    rotation_ = StartRoutine(Rotate(this));
}

void SunRaysRotatorAnim::OnDisable() {
    StopRoutine(rotation_);
    rotation_ = {};
}

// Holds a bare pointer, so OnDisable has to stop it.
engine::Routine SunRaysRotatorAnim::Rotate(SunRaysRotatorAnim* self) {
    while (true) {
        self->Step();
        co_await engine::NextFrame{};
    }
}

void SunRaysRotatorAnim::Step() {
    RotationUtil::StepTowardsFullTurn(transform(), engine::Time::deltaTime() * rotationSpeed);
}

}  // namespace game
