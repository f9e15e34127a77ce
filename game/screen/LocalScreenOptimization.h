#pragma once
// Marks an element for the scene's screen adaptations; whether it sits at the top of its
// screen is for those adaptations to read.

#include "engine/core/Component.h"

namespace game {

class LocalScreenOptimization : public engine::Component {
public:
    // Set with the scene.
    bool top = false;
};

}  // namespace game
