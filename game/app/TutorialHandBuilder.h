#pragma once
// The pointing hand of the tutorial's stages: an inactive object named "TutorialHand" whose
// pivot is the fingertip, with the hand's armature from the animations bundle (filled in when
// the bundle delivers it; until then the armature has no animation and the hand shows nothing).

#include "engine/anim/Armature.h"
#include "engine/core/GameObject.h"
#include "engine/core/Vector2.h"

namespace game {

class TutorialHandBuilder {
public:
    static constexpr char kName[] = "TutorialHand";
    static constexpr char kAnimation[] = "pointer_hand";
    // The tap gesture; the name is spelt so in the armature data.
    static constexpr char kPointingAnimation[] = "animtion0";
    // Drawn larger than the armature's own units, so that a small child sees it at once.
    static constexpr float kScale = 1.5f;

    // The fingertip at `position` from the anchor point of the parent's rectangle.
    static engine::Armature* Build(engine::GameObject* parent, engine::Vector2 anchor,
                                   engine::Vector2 position);
};

}  // namespace game
