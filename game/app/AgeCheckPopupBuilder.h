#pragma once
// The age gate's popup: the question, four digit boxes and a digit pad with a clear key.

#include "engine/core/GameObject.h"

namespace game {

class AgeCheckPopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
