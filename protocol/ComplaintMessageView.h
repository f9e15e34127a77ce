#pragma once
// One message of a support conversation.

#include <string>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct ComplaintMessageView {
    std::string text;
    // A date-time text.
    std::string date;
    // True for the parent's own messages, false for the support team's.
    bool my = false;
};

JSON_RECORD(ComplaintMessageView, text, date, my);

}  // namespace protocol
