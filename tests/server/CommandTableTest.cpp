/*
 * Checks that a command takes only one handler: a second Add throws, and Find needs both the
 * family and the number to match.
 */
#include "server/CommandTable.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace server {

TEST(ServerCommandTableTest, RefusesASecondHandlerForOneCommand) {
    CommandTable commands;
    commands.Add(protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND::HELPER,
                 [](ServerLink&, const auto&) {});
    EXPECT_THROW(commands.Add(protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND::HELPER,
                              [](ServerLink&, const auto&) {}),
                 std::invalid_argument);
    // The first handler is still found, by its number, after the refused Add.
    EXPECT_NE(commands.Find(protocol::COMMAND_FAMILY::DEV, 8017), nullptr);
    EXPECT_EQ(commands.Find(protocol::COMMAND_FAMILY::LOGIN, 8017), nullptr);
}

}  // namespace server
