#pragma once
// The tutorial's gift stage object: a wrapped box in the middle of the lobby's canvas with its
// tap zone, bobbing sparkles and confetti around it and the pointing hand, over a clear layer
// that keeps the lobby behind it from taps while the gift waits. A script taps "Gift".

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Vector2.h"

namespace game {

class GiftTutorialBuilder {
public:
    static constexpr char kTemplateBuilder[] = "GiftTutorial";
    static constexpr char kName[] = "Gift";
    static constexpr char kAnimation[] = "gift_box";
    // The box's art is this size unscaled, its origin at the middle of its bottom edge.
    static constexpr engine::Vector2 kBoxSize{240, 240};

    static void RegisterTemplate();
    static engine::Template Template();

private:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
