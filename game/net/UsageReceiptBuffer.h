#pragma once
// The USAGE family's one incoming command: the server's answer to each usage message.

#include "game/net/AbstractBuffer.h"

namespace game {

class UsageReceiptBuffer : public AbstractBuffer {
public:
    static constexpr protocol::COMMAND_FAMILY commandF = protocol::COMMAND_FAMILY::USAGE;

    UsageReceiptBuffer();
};

}  // namespace game
