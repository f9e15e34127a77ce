#pragma once
// The notice that a new support request has reached the support team.

#include "engine/core/GameObject.h"

namespace game {

class ComplaintCreatedPopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
