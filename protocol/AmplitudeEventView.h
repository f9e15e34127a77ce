#pragma once
// An analytics event with its parameters, as stored locally and sent to the server.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct AmplitudeEventView {
    int32_t amplitudeEventId = 0;
    std::vector<std::string> eventParams;
};

JSON_RECORD(AmplitudeEventView, amplitudeEventId, eventParams);

}  // namespace protocol
