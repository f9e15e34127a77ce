#pragma once
// Turns the lobby's sun rays clockwise, every frame while enabled, easing by the angle they
// stand at.

#include "engine/core/Component.h"
#include "engine/core/RoutineHandle.h"

namespace game {

class SunRaysRotatorAnim : public engine::Component {
public:
    float rotationSpeed = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Rotate(SunRaysRotatorAnim* self);
    void Step();

    engine::RoutineHandle rotation_;
};

}  // namespace game
