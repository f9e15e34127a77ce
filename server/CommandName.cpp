/*
 * Builds a log name in two steps: the family selects the reflection data of its command
 * enumeration, and that data supplies the type name and the name of the number. A family without
 * such data falls back to its own name followed by the bare number.
 */
#include "server/CommandName.h"

#include "protocol/EnumInfo.h"

namespace server {

namespace {

// The value-initialised enumerators only select the GameEnumInfo overload; their value plays no
// part. A family from the wire may match no case, and then gets null.
const protocol::EnumInfo* CommandsOf(protocol::COMMAND_FAMILY family) {
    switch (family) {
        case protocol::COMMAND_FAMILY::LOGIN:
            return &GameEnumInfo(protocol::LOGIN_COMMAND{});
        case protocol::COMMAND_FAMILY::USER:
            return &GameEnumInfo(protocol::USER_COMMAND{});
        case protocol::COMMAND_FAMILY::SUPPORT:
            return &GameEnumInfo(protocol::SUPPORT_COMMAND{});
        case protocol::COMMAND_FAMILY::ITEM:
            return &GameEnumInfo(protocol::ITEM_COMMAND{});
        case protocol::COMMAND_FAMILY::INFO:
            return &GameEnumInfo(protocol::INFO_COMMAND{});
        case protocol::COMMAND_FAMILY::DEV:
            return &GameEnumInfo(protocol::DEV_COMMAND{});
        case protocol::COMMAND_FAMILY::USAGE:
            return &GameEnumInfo(protocol::USAGE_COMMAND{});
    }
    return nullptr;
}

}  // namespace

std::string CommandName::Of(protocol::COMMAND_FAMILY family, int32_t command) {
    if (const protocol::EnumInfo* commands = CommandsOf(family)) {
        return commands->TypeName() + "_" + commands->Name(command);
    }
    return GameEnumInfo(family).TypeName() + "_" +
           GameEnumInfo(family).Name(static_cast<int32_t>(family)) + " " + std::to_string(command);
}

}  // namespace server
