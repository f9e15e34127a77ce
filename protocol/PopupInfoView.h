#pragma once
// A popup's priority as the server sends it.

#include <cstdint>

#include "engine/platform/JsonMapper.h"
#include "protocol/PopupType.h"

namespace protocol {

struct PopupInfoView {
    PopupType type = PopupType::FOR_PARENTS;
    int32_t priority = 0;
};

JSON_RECORD(PopupInfoView, type, priority);

}  // namespace protocol
