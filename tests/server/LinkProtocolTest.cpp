#include "server/LinkProtocol.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "FakeLink.h"
#include "engine/platform/Base64.h"
#include "support/LogCapture.h"

namespace server {

using engine::LogType;

namespace {

class ServerLinkProtocolTest : public ::testing::Test {
protected:
    ServerLinkProtocolTest() {
        commands.Add(protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND::HELPER,
                     [this](ServerLink& link, const protocol::ServerCommandView& command) {
                         handled.push_back(link.name() + " " + command.data);
                     });
    }

    CommandTable commands;
    LinkProtocol protocol{commands};
    FakeLink link;
    LogCapture log;
    std::vector<std::string> handled;
};

}  // namespace

TEST_F(ServerLinkProtocolTest, ANewLinkHearsConnectSuccess) {
    protocol.OnOpen(link);
    ASSERT_EQ(link.bodies.size(), 1u);
    EXPECT_EQ(engine::Base64::Decode(link.bodies[0]),
              "{\"commandFamily\":0,\"command\":3,\"data\":\"\"}");
}

TEST_F(ServerLinkProtocolTest, UnreadableBodiesEndTheLinkAndUnknownCommandsDoNot) {
    struct Case {
        const char* name;
        std::string body;
        bool keep;
        std::string warning;
    };
    // The cases follow the steps of reading: Base64, UTF-8, envelope, then the search for a
    // handler. "e30" would be an empty object if its padding sign were there. In the UTF-8 case
    // the byte c3 announces a second byte, but 28 is a plain bracket and cannot continue it. Only
    // the last three have a readable envelope, and only they keep the link.
    const std::vector<Case> cases = {
        {"not Base64", "@@@@", false, "link 7 (fake): body is not Base64, closing the link"},
        {"Base64 without padding", "e30", false,
         "link 7 (fake): body is not Base64, closing the link"},
        {"invalid UTF-8",
         engine::Base64::Encode("{\"commandFamily\":8,\"command\":8017,\"data\":\"\xc3\x28\"}"),
         false, "link 7 (fake): envelope is not UTF-8, closing the link"},
        {"not JSON", engine::Base64::Encode("hello"), false,
         "link 7 (fake): body is not a command envelope, closing the link"},
        {"family as text",
         engine::Base64::Encode("{\"commandFamily\":\"8\",\"command\":8017,\"data\":\"\"}"), false,
         "link 7 (fake): body is not a command envelope, closing the link"},
        {"data missing", engine::Base64::Encode("{\"commandFamily\":8,\"command\":8017}"), false,
         "link 7 (fake): body is not a command envelope, closing the link"},
        {"unknown family", EnvelopeBody(4, 77), true,
         "link 7 (fake): no handler for "
         "COMMAND_FAMILY_4 77"},
        {"unknown command", EnvelopeBody(8, 9999), true,
         "link 7 (fake): no handler for DEV_COMMAND_9999"},
        {"declared command without handler", EnvelopeBody(9, 9001), true,
         "link 7 (fake): no handler for USAGE_COMMAND_RECIEVE_NEW_STATISTICS"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here ties each warning to its own case, since several cases expect the same
        // text.
        log.Clear();
        EXPECT_EQ(protocol.OnBody(link, c.body), c.keep);
        EXPECT_TRUE(log.Contains(LogType::WARNING, c.warning));
    }
    // Across all cases no handler ran and nothing was sent back, so the peer learns of a refusal
    // only by the link ending.
    EXPECT_TRUE(handled.empty());
    EXPECT_TRUE(link.bodies.empty());
}

TEST_F(ServerLinkProtocolTest, CommandsReachTheirHandlerAndAreLoggedWithoutPayload) {
    EXPECT_TRUE(protocol.OnBody(link, EnvelopeBody(8, 8017, "child-device-42")));
    EXPECT_EQ(handled, (std::vector<std::string>{"link 7 (fake) child-device-42"}));
    EXPECT_TRUE(log.Contains(LogType::LOG, "link 7 (fake): DEV_COMMAND_HELPER"));
    // The data did reach the handler, as checked above, but it must not show up in any log
    // message, whatever its level.
    for (const engine::LogMessage& message : log.messages()) {
        EXPECT_EQ(message.text.find("child-device-42"), std::string::npos) << message.text;
    }
}

TEST_F(ServerLinkProtocolTest, AnEmptyBodyIsAKeepAlive) {
    EXPECT_TRUE(protocol.OnBody(link, ""));
    EXPECT_TRUE(log.messages().empty());
}

TEST_F(ServerLinkProtocolTest, AFailingHandlerIsLoggedAndTheLinkKept) {
    commands.Add(
        protocol::COMMAND_FAMILY::DEV, protocol::DEV_COMMAND::TUTORIAL,
        [](ServerLink&, const protocol::ServerCommandView&) { throw std::runtime_error("boom"); });
    EXPECT_TRUE(protocol.OnBody(link, EnvelopeBody(8, 8016)));
    EXPECT_TRUE(log.Contains(LogType::ERROR, "link 7 (fake): DEV_COMMAND_TUTORIAL failed: boom"));
}

}  // namespace server
