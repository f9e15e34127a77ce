#pragma once
// The turning step shared by the spinning pictures: the world angle read back in [0, 360) and
// moved towards -360 by a fraction, unclamped. Reading the angle back wrapped is what keeps
// the step from settling at -360: each frame starts again from the wrapped angle.

#include "engine/core/Transform.h"

namespace game {

class RotationUtil {
public:
    static void StepTowardsFullTurn(engine::Transform& transform, float fraction);
};

}  // namespace game
