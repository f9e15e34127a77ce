#pragma once
// A popup kind's place in the stacking order: larger is drawn lower, 0 or less on top.

#include <cstdint>

#include "protocol/PopupType.h"

namespace game {

struct PopupInfo {
    protocol::PopupType type = protocol::PopupType::FOR_PARENTS;
    int32_t priority = 0;

    protocol::PopupType GetPopupType() const { return type; }
    int32_t GetPriority() const { return priority; }
};

}  // namespace game
