#pragma once
// The notice that what was asked for needs the connection.

#include "engine/core/GameObject.h"

namespace game {

class NoInternetPopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
