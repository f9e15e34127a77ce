/*
 * Adds offsets to vectors and moves a transform in a coroutine that resumes once a frame.
 */
#include "game/core/Extensions.h"

#include "engine/core/RoutineWait.h"
#include "engine/core/Time.h"

namespace game {

engine::Vector3 Extensions::Modified(engine::Vector3 vec, float x, float y, float z) {
    return {vec.x + x, vec.y + y, vec.z + z};
}

engine::Vector3 Extensions::Modified(engine::Vector3 vec, engine::Vector3 modifier) {
    return vec + modifier;
}

engine::Vector2 Extensions::ModifiedV2(engine::Vector2 vec, float x, float y) {
    return {vec.x + x, vec.y + y};
}

engine::Routine Extensions::ChangePosition(engine::Ref<engine::Transform> trans,
                                           engine::Vector3 target, float time) {
    if (!trans) {
        co_return;
    }
    engine::Vector3 start = trans->position();
    // With a time of 2 seconds and frames of 0.5, rate is 0.5 and t grows by 0.25, so the fourth
    // step sets the target.
    float rate = 1.0f / time;
    float t = 0;
    while (true) {
        t += engine::Time::deltaTime() * rate;
        // The transform may have been destroyed while the routine waited, so the check is repeated
        // before each use.
        if (!trans) {
            co_return;
        }
        trans->SetPosition(t >= 1 ? target : engine::Vector3::Lerp(start, target, t));
        co_await engine::NextFrame{};
        if (t >= 1) {
            break;
        }
    }
}

}  // namespace game
