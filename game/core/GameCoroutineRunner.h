#pragma once
// An empty host for the spin routines, stopped apart from every other queue.

#include "engine/core/Component.h"

namespace game {

class GameCoroutineRunner : public engine::Component {
protected:
    void Awake() override;
};

}  // namespace game
