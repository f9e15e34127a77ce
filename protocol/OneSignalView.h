#pragma once
// The push-notification identity the game reports to its server.

#include <string>

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct OneSignalView {
    std::string oneSignalId;
    std::string token;
};

JSON_RECORD(OneSignalView, oneSignalId, token);

}  // namespace protocol
