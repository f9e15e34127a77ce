#include "game/core/RotationUtil.h"

#include <cmath>

namespace game {

namespace {

constexpr float kTargetAngle = -360;

float Normalized(float degrees) {
    const float angle = std::fmod(degrees, 360.0f);
    return angle < 0 ? angle + 360 : angle;
}

}  // namespace

void RotationUtil::StepTowardsFullTurn(engine::Transform& transform, float fraction) {
    const float angle = Normalized(transform.rotation());
    const float next = angle + (kTargetAngle - angle) * fraction;
    const float parentAngle = transform.rotation() - transform.localRotation();
    transform.SetLocalRotation(next - parentAngle);
}

}  // namespace game
