#pragma once
// The USER family: login success, user id updates and the push registration.

#include "game/net/AbstractBuffer.h"
#include "protocol/OneSignalView.h"

namespace game {

class UserBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::USER;

    UserBuffer();

    static void OneSignalInfo(const protocol::OneSignalView& view);
};

}  // namespace game
