#pragma once
// Runs the screen adaptations a scene sets up (stretching, moving, hiding elements) once,
// on the scene's first frame, when every element has been laid out.

#include <functional>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class ScreenOptimization : public engine::Component {
public:
    // Set with the scene; run in this order.
    std::vector<std::function<void()>> Event;

protected:
    void Start() override;
};

}  // namespace game
