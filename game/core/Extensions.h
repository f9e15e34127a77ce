#pragma once
// Small vector helpers and the timed linear move of a transform.

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace game {

class Extensions {
public:
    static engine::Vector3 Modified(engine::Vector3 vec, float x, float y, float z);
    static engine::Vector3 Modified(engine::Vector3 vec, engine::Vector3 modifier);
    static engine::Vector2 ModifiedV2(engine::Vector2 vec, float x, float y);

    // Moves the transform's position linearly to target over `time` seconds of game time,
    // one step a frame; the last step sets exactly the target. Ends early if the transform
    // is destroyed.
    static engine::Routine ChangePosition(engine::Ref<engine::Transform> trans,
                                          engine::Vector3 target, float time);
};

}  // namespace game
