#pragma once
// A coloring session, as stored locally and sent to the server.

#include <cstdint>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct UserColoringSessionModel {
    // Unix milliseconds.
    int64_t startColoringTime = 0;
    // Unix milliseconds; -1 while the session is open.
    int64_t endColoringTime = 0;
};

JSON_RECORD(UserColoringSessionModel, startColoringTime, endColoringTime);

}  // namespace protocol
