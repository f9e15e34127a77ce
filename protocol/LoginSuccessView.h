#pragma once
// What the server says with a successful login. An older server says nothing, which reads as
// the defaults.

#include "engine/platform/JsonMapper.h"

namespace protocol {

struct LoginSuccessView {
    // The server answers every usage message with USAGE_RECEIVED.
    bool acknowledgesUsage = false;
};

JSON_RECORD(LoginSuccessView, acknowledgesUsage);

}  // namespace protocol
