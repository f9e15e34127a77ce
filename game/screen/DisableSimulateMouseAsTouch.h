#pragma once
// For scenes that handle touches themselves: stops the engine from also turning each touch
// into mouse input, which would act twice.

#include "engine/core/Component.h"

namespace game {

class DisableSimulateMouseAsTouch : public engine::Component {
protected:
    void Start() override;
};

}  // namespace game
