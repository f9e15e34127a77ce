/*
 * Checks that DEV requests are answered from the config the handlers were registered with. One
 * command table is filled once; each case then looks up its handler there, calls it on a fresh
 * FakeLink and reads back the decoded reply.
 */
#include "server/DevHandler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeLink.h"

namespace server {

TEST(ServerDevHandlerTest, AnswersEachSwitchFromTheConfigWithItsOwnNumber) {
    ServerConfig config;
    // Escaped quotes, a newline and a two-byte UTF-8 character (0xD0 0x9A) must all come through
    // JSON and Base64 unchanged, byte for byte.
    config.localization = "{\"en\":{\"update\":\"Update \\\"now\\\"\"}}\n\xd0\x9a";
    config.updateUrl = "https://example.org/colorbook?v=2";
    config.needUpdate = true;
    config.showChildDataPopup = true;
    // The one switch left off, so a handler that said "true" whatever the config holds would fail.
    config.tutorial = false;
    config.helper = true;
    CommandTable commands;
    DevHandler::Register(commands, config);

    struct Case {
        protocol::DEV_COMMAND request;
        std::string data;
    };
    const std::vector<Case> cases = {
        {protocol::DEV_COMMAND::GET_LOCALIZATION, config.localization},
        {protocol::DEV_COMMAND::CHECK_VERSION, "true"},
        {protocol::DEV_COMMAND::GET_PLATFORM_URLS_FOR_UPDATE, config.updateUrl},
        {protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP, "true"},
        {protocol::DEV_COMMAND::TUTORIAL, "false"},
        {protocol::DEV_COMMAND::HELPER, "true"},
    };
    for (const Case& c : cases) {
        FakeLink link;
        const protocol::ServerCommandView request(protocol::COMMAND_FAMILY::DEV,
                                                  static_cast<int32_t>(c.request));
        const CommandTable::Handler* handler =
            commands.Find(protocol::COMMAND_FAMILY::DEV, request.command);
        // Fatal, because the next statement dereferences the handler.
        ASSERT_NE(handler, nullptr);
        (*handler)(link, request);
        const std::vector<protocol::ServerCommandView> sent = link.Commands();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].commandFamily, protocol::COMMAND_FAMILY::DEV);
        EXPECT_EQ(sent[0].command, request.command);
        EXPECT_EQ(sent[0].data, c.data);
    }
}

}  // namespace server
