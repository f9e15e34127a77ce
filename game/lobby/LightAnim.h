#pragma once
// Sweeps the lobby's two light glints across the picture, again and again with a pause
// between the sweeps, while enabled.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/ui/RectTransform.h"

namespace game {

class LightAnim : public engine::Component {
public:
    engine::Ref<engine::RectTransform> lightTransform;
    engine::Ref<engine::RectTransform> additionalLightTransform;
    // The first glint's speed; the second one runs 15 faster.
    float speed = 0;
    // Seconds between two sweeps.
    float lightAnimDelay = 0;
    // Anchored positions.
    engine::Vector2 lightStartPos;
    engine::Vector2 lightTargetPos;
    engine::Vector2 additioanlLightStartPos;
    engine::Vector2 additioanlLightTargetPos;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static engine::Routine Sweep(LightAnim* self);
    static engine::Routine MoveGlint(engine::Ref<engine::RectTransform> glint,
                                     engine::Vector2 target, float speed);
    void ShowGlints(bool visible) const;
};

}  // namespace game
