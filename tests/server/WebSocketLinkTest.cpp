/*
 * Talks to a running server through its WebSocket port and checks that commands travel there as
 * Base64 envelopes in binary messages. The first test walks one link through greeting, ping, login
 * and a command; the second sends one offending message per case and checks that a neighbouring
 * link still works. Replies are read in the order they arrive, so each expected message must be
 * taken before the next is checked.
 */
#include "server/WebSocketLink.h"

#include <gtest/gtest.h>

#include <string>

#include "RunningServer.h"
#include "WebSocketTestClient.h"
#include "engine/platform/Base64.h"

namespace server {

namespace {

// Scoped enumerations do not convert to the plain number a command view holds; the auto parameter
// lets one helper serve all command families.
constexpr int32_t Number(auto command) {
    return static_cast<int32_t>(command);
}

}  // namespace

TEST(ServerWebSocketLinkTest, BinaryMessagesCarryTheProtocol) {
    RunningServer running;
    WebSocketTestClient client(running.server.wsPort());
    ASSERT_TRUE(client.opened());
    std::optional<protocol::ServerCommandView> connected = client.ReadCommand();
    ASSERT_TRUE(connected);
    EXPECT_EQ(connected->command, Number(protocol::LOGIN_COMMAND::CONNECT_SUCCESS));

    // The protocol requires a pong to carry the ping's payload back unchanged.
    client.Send(WebSocketTestClient::PING, "are you there");
    const std::optional<WebSocketTestClient::Message> pong = client.Read();
    ASSERT_TRUE(pong);
    EXPECT_EQ(pong->opcode, WebSocketTestClient::PONG);
    EXPECT_EQ(pong->payload, "are you there");

    // An empty message is taken as a keep-alive.
    client.Send(WebSocketTestClient::BINARY, "");
    client.Login("device-ws");
    // The next command read is the login reply, so the empty message before it drew no command of
    // its own.
    std::optional<protocol::ServerCommandView> login = client.ReadCommand();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->commandFamily, protocol::COMMAND_FAMILY::USER);
    EXPECT_EQ(login->command, Number(protocol::USER_COMMAND::LOGIN_SUCCESS));
    client.SendCommand(protocol::COMMAND_FAMILY::DEV,
                       Number(protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP));
    std::optional<protocol::ServerCommandView> popup = client.ReadCommand();
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->command, Number(protocol::DEV_COMMAND::NEED_SHOW_CHILD_DATA_POPUP));
    EXPECT_EQ(popup->data, "false");
    EXPECT_TRUE(running.Log().Contains(engine::LogType::LOG, "link 1 (ws): LOGIN_COMMAND_LOGIN"));
}

TEST(ServerWebSocketLinkTest, OffendingMessagesEndOnlyTheirLink) {
    struct Case {
        const char* name;
        uint8_t opcode;
        std::string payload;
    };
    // The text message holds a Base64 envelope, so its opcode is what offends. The last payload is
    // 1025 bytes, one above the limit of 1024 set below.
    const std::vector<Case> cases = {
        {"text message", WebSocketTestClient::TEXT,
         engine::Base64::Encode("{\"commandFamily\":8,\"command\":8016,\"data\":\"\"}")},
        {"binary message not Base64", WebSocketTestClient::BINARY, "@@@@"},
        {"message over the limit", WebSocketTestClient::BINARY, std::string(1025, 'A')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServerConfig config = RunningServer::LoopbackConfig();
        config.maxBodyBytes = 1024;
        RunningServer running(config);
        WebSocketTestClient healthy(running.server.wsPort());
        WebSocketTestClient hostile(running.server.wsPort());
        ASSERT_TRUE(healthy.ReadCommand());
        ASSERT_TRUE(hostile.ReadCommand());

        hostile.Send(c.opcode, c.payload);
        EXPECT_TRUE(hostile.WaitClosed());
        // The client can see the close before the server has updated its count, so the count is
        // polled until only the healthy link remains.
        EXPECT_TRUE(running.Eventually([&] { return running.server.openLinks() == 1; }));
        healthy.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::TUTORIAL));
        const std::optional<protocol::ServerCommandView> answer = healthy.ReadCommand();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->data, "true");
    }
}

}  // namespace server
