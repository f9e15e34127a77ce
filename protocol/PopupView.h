#pragma once
// A server-defined popup instance; the game decodes it but keeps no popups of this kind.

#include <cstdint>
#include <string>

#include "engine/platform/JsonMapper.h"
#include "protocol/EnumInfo.h"

namespace protocol {

// The server's popup kinds; the game names none of them.
GAME_ENUM(POPUP_TYPE);

struct PopupView {
    // Milliseconds when the view was created on the device.
    int64_t popup_creation_time = 0;
    bool allowedIfBanned = false;
    // Larger is more important.
    int32_t priority = 0;
    POPUP_TYPE type{};
    // Asset address of the popup's template in a content bundle.
    std::string prefabUrl;
};

JSON_RECORD(PopupView, popup_creation_time, allowedIfBanned, priority, type, prefabUrl);

}  // namespace protocol
