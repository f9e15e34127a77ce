#pragma once
// One support request in the parent's list.

#include <cstdint>
#include <string>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct ComplaintView {
    int32_t compId = 0;
    std::string topic;
    // 0, 1 or 2; 2 means closed.
    int32_t status = 0;
    // Creation time as a date-time text.
    std::string time;
};

JSON_RECORD(ComplaintView, compId, topic, status, time);

}  // namespace protocol
