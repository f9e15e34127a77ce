#pragma once
// A user action, as stored locally and sent to the server.

#include <cstdint>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct UserStatActionModel {
    int32_t actionId = 0;
    // Unix milliseconds.
    int64_t eventTime = 0;
};

JSON_RECORD(UserStatActionModel, actionId, eventTime);

}  // namespace protocol
