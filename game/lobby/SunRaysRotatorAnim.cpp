#include "game/lobby/SunRaysRotatorAnim.h"

#include <cmath>

#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

namespace {

constexpr float kTargetAngle = -360;

// The angle as a rotation reads back, in [0, 360).
float Normalized(float degrees) {
    const float angle = std::fmod(degrees, 360.0f);
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace

void SunRaysRotatorAnim::OnEnable() {
    rotation_ = StartRoutine(Rotate(this));
}

void SunRaysRotatorAnim::OnDisable() {
    StopRoutine(rotation_);
    rotation_ = {};
}

engine::Routine SunRaysRotatorAnim::Rotate(SunRaysRotatorAnim* self) {
    while (true) {
        self->Step();
        co_await engine::NextFrame{};
    }
}

void SunRaysRotatorAnim::Step() {
    engine::Transform& rays = transform();
    // Reading the angle back in [0, 360) is what keeps the unclamped step towards -360 from
    // settling there: each frame starts again from the wrapped angle.
    const float angle = Normalized(rays.rotation());
    const float next = angle + (kTargetAngle - angle) * (engine::Time::deltaTime() * rotationSpeed);
    const float parentAngle = rays.rotation() - rays.localRotation();
    rays.SetLocalRotation(next - parentAngle);
}

}  // namespace game
