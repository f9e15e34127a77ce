#pragma once
// Names a received command for the log, from the enumerations of its family.

#include <cstdint>
#include <string>

#include "protocol/CommandEnums.h"

namespace server {

class CommandName {
public:
    // "LOGIN_COMMAND_LOGIN"; "DEV_COMMAND_9999" for a number the family does not declare;
    // "COMMAND_FAMILY_4 77" for a family without command names. Nothing is cached, so a peer
    // sending made-up numbers cannot grow the server's memory.
    static std::string Of(protocol::COMMAND_FAMILY family, int32_t command);
};

}  // namespace server
