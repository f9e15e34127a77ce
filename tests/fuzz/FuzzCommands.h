#pragma once
// Every command number of every family, so that a fuzz target can spend its first input byte
// on choosing one and the rest on the data, instead of searching for valid numbers.

#include <cstdint>
#include <utility>
#include <vector>

#include "protocol/CommandEnums.h"

class FuzzCommands {
public:
    using Command = std::pair<protocol::COMMAND_FAMILY, int32_t>;

    static const std::vector<Command>& All() {
        static const std::vector<Command> all = [] {
            std::vector<Command> commands;
            Append(commands, protocol::COMMAND_FAMILY::LOGIN, protocol::LOGIN_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::USER, protocol::USER_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::SUPPORT, protocol::SUPPORT_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::ITEM, protocol::ITEM_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::INFO, protocol::INFO_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND{});
            Append(commands, protocol::COMMAND_FAMILY::USAGE, protocol::USAGE_COMMAND{});
            return commands;
        }();
        return all;
    }

    static const Command& Pick(uint8_t byte) { return All()[byte % All().size()]; }

private:
    template <protocol::ReflectedEnum E>
    static void Append(std::vector<Command>& commands, protocol::COMMAND_FAMILY family, E kind) {
        for (const protocol::EnumInfo::Value& value : GameEnumInfo(kind).Values()) {
            commands.emplace_back(family, value.value);
        }
    }
};
