#pragma once
// The small burst that plays wherever the child lifts the finger after a stroke: the pieces of
// animsParams fly out from the spot and fade, then go back to the pool for the next burst.

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/platform/ObjectPool.h"
#include "game/coloring/FingerUpAnimView.h"

namespace game {

class FingerUpAnimController : public engine::Component {
public:
    static constexpr char kContainerName[] = "FingerUpAnimContainer";
    // Canvas units a second along a piece's direction.
    static constexpr float kSpeed = 200;

    std::vector<FingerUpAnimView> animsParams;
    float animLiveTime = 0.6f;
    std::shared_ptr<engine::AudioClip> fingerUpSound;
    // Taken from the object when not set before it wakes.
    engine::Ref<engine::ObjectPool> pool;

    // The position is a world position, i.e. screen pixels.
    void OnFingerUpAnim(const engine::Vector2& worldTouchPos);

protected:
    void Awake() override;

private:
    static engine::Routine Burst(FingerUpAnimController* self,
                                 engine::Ref<engine::GameObject> container);
};

}  // namespace game
