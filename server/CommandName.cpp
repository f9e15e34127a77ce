#include "server/CommandName.h"

#include "protocol/EnumInfo.h"

namespace {

const EnumInfo* CommandsOf(COMMAND_FAMILY family) {
    switch (family) {
        case COMMAND_FAMILY::LOGIN:
            return &GameEnumInfo(LOGIN_COMMAND{});
        case COMMAND_FAMILY::USER:
            return &GameEnumInfo(USER_COMMAND{});
        case COMMAND_FAMILY::SUPPORT:
            return &GameEnumInfo(SUPPORT_COMMAND{});
        case COMMAND_FAMILY::ITEM:
            return &GameEnumInfo(ITEM_COMMAND{});
        case COMMAND_FAMILY::INFO:
            return &GameEnumInfo(INFO_COMMAND{});
        case COMMAND_FAMILY::DEV:
            return &GameEnumInfo(DEV_COMMAND{});
        case COMMAND_FAMILY::USAGE:
            return &GameEnumInfo(USAGE_COMMAND{});
    }
    return nullptr;
}

}  // namespace

std::string CommandName::Of(COMMAND_FAMILY family, int32_t command) {
    if (const EnumInfo* commands = CommandsOf(family)) {
        return commands->TypeName() + "_" + commands->Name(command);
    }
    return GameEnumInfo(family).TypeName() + "_" +
           GameEnumInfo(family).Name(static_cast<int32_t>(family)) + " " + std::to_string(command);
}
