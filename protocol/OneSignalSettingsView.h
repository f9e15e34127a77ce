#pragma once
// The server's switches for when push notifications are started.

#include <cstdint>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct OneSignalSettingsView {
    bool pushInStartApp = false;
    bool pushInParentsPage = false;
    bool pushInColoringEntriesCount = false;
    int32_t coloringEntriesCountToInitPush = 0;
};

JSON_RECORD(OneSignalSettingsView, pushInStartApp, pushInParentsPage, pushInColoringEntriesCount,
            coloringEntriesCountToInitPush);

}  // namespace protocol
