#pragma once
// How the helper behaves in one kind of scene: authored values, except the calm position,
// which every scene of that kind sends when it is ready.

#include "engine/core/Vector2.h"
#include "game/events/HelperEvents.h"

namespace game {

class HelperData {
public:
    HelperData() = default;
    HelperData(HELPER_STRATEGY strategy, float calmTime, float actionDowntime,
               float radiusForRandMove)
        : strategy_(strategy),
          calmTime_(calmTime),
          actionDowntime_(actionDowntime),
          radiusForRandMove_(radiusForRandMove) {}

    HELPER_STRATEGY GetStrategy() const { return strategy_; }
    // Seconds awake at the calm position before sleep; also the pause after a joy laugh.
    float GetCalmTime() const { return calmTime_; }
    // Seconds at the spot of a jump or of a reappearance before going back to calm.
    float GetActionDowntime() const { return actionDowntime_; }
    float GetRadiusForRandMove() const { return radiusForRandMove_; }
    // World position, in screen pixels.
    engine::Vector2 GetCalmPosition() const { return calmPosition_; }
    void SetCalmPosition(engine::Vector2 position) { calmPosition_ = position; }

private:
    HELPER_STRATEGY strategy_ = HELPER_STRATEGY::LOBBY;
    float calmTime_ = 0;
    float actionDowntime_ = 0;
    float radiusForRandMove_ = 0;
    engine::Vector2 calmPosition_;
};

}  // namespace game
