#pragma once
// The USER family: login success, user id updates and the push registration.

#include "game/net/AbstractBuffer.h"
#include "protocol/OneSignalView.h"

class UserBuffer : public AbstractBuffer {
public:
    static constexpr COMMAND_FAMILY commandF = COMMAND_FAMILY::USER;

    UserBuffer();

    static void OneSignalInfo(const OneSignalView& view);
};
