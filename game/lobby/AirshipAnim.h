#pragma once
// Lets the lobby's airship drift along little arcs around the place it stood at when the
// component was enabled.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Vector2.h"

namespace game {

class AirshipAnim : public engine::Component {
public:
    // How far from its starting place an arc may lead.
    float radiusToRandomTarget = 0;
    // World units per second.
    float airshipSpeed = 0;
    // Degrees; the middle of the arc on its circle.
    float circleCenterAngle = 90;
    int32_t countIntermediatePoints = 15;

    // The index-th point of the arc for a trip from start to target: on the circle through
    // both whose centre lies halfway between them, at
    // ((countIntermediatePoints - 1) / 2 - index + circleCenterAngle) degrees.
    engine::Vector2 IntermediatePoint(engine::Vector2 start, engine::Vector2 target,
                                      int32_t index) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Wander(AirshipAnim* self);
    static engine::Routine MoveTo(AirshipAnim* self, engine::Vector2 point);
    engine::Vector2 DrawTarget(engine::Vector2 start) const;

    engine::RoutineHandle wander_;
};

}  // namespace game
