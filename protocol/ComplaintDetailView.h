#pragma once
// The conversation of one support request, oldest message first.

#include <vector>

#include "engine/platform/JsonMapper.h"
#include "protocol/ComplaintMessageView.h"

namespace protocol {

struct ComplaintDetailView {
    std::vector<ComplaintMessageView> messages;
};

JSON_RECORD(ComplaintDetailView, messages);

}  // namespace protocol
