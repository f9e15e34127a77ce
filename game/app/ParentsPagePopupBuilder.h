#pragma once
// The parents' page popup: rating, support, the privacy policy, the troubleshooting log, the
// art's credit and the game's version.

#include "engine/core/GameObject.h"

namespace game {

class ParentsPagePopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
