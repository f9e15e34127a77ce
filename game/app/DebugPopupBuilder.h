#pragma once
// The troubleshooting popup: where the log file is, for a grown-up to copy and send.

#include "engine/core/GameObject.h"

namespace game {

class DebugPopupBuilder {
public:
    static engine::GameObject* Build(engine::GameObject* parent);
};

}  // namespace game
