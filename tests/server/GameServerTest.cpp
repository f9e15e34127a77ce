/*
 * Drives a whole server over real sockets, with TCP, WebSocket and HTTP clients, and checks what
 * reaches them, how many links are open and what is logged. A test adjusts the loopback config,
 * starts a RunningServer with it and connects to the ports that server reports. A link that is let
 * in hears a greeting first, so the tests read that command before they log in or look for other
 * traffic. The server notices a client leaving in its own time, which is why link counts are
 * polled after a disconnect.
 */
#include "server/GameServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "LoopbackClient.h"
#include "RunningServer.h"
#include "WebSocketTestClient.h"

namespace server {

using engine::LogType;

namespace {

// Takes a value of whichever command enum; on the wire a command is a bare int32_t that means
// something only together with its family.
constexpr int32_t Number(auto command) {
    return static_cast<int32_t>(command);
}

void ExpectCommand(const std::optional<protocol::ServerCommandView>& got,
                   protocol::COMMAND_FAMILY family, int32_t command, const std::string& data = {}) {
    // Guards the dereferences below. A fatal failure leaves this helper only, so the calling test
    // still runs on.
    ASSERT_TRUE(got) << "nothing arrived";
    EXPECT_EQ(got->commandFamily, family);
    EXPECT_EQ(got->command, command);
    EXPECT_EQ(got->data, data);
}

}  // namespace

TEST(GameServerTest, TcpLinkLogsInAndAnswersSwitchesFromTheConfig) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.needUpdate = true;
    config.localization = "en;update;Update";
    RunningServer running(config);
    LoopbackClient client(running.server.tcpPort());
    ASSERT_TRUE(client.connected());

    ExpectCommand(client.ReadCommand(), protocol::COMMAND_FAMILY::LOGIN,
                  Number(protocol::LOGIN_COMMAND::CONNECT_SUCCESS));
    // A list with a single entry is refused, but the link stays usable: the proper login below
    // succeeds on the same connection.
    client.SendCommand(protocol::COMMAND_FAMILY::LOGIN, Number(protocol::LOGIN_COMMAND::LOGIN),
                       "[\"only one\"]");
    ExpectCommand(client.ReadCommand(), protocol::COMMAND_FAMILY::LOGIN,
                  Number(protocol::LOGIN_COMMAND::LOGIN_FAIL));
    client.Login("device-1");
    // Success is reported under the USER family, whereas a refusal comes under LOGIN.
    ExpectCommand(client.ReadCommand(), protocol::COMMAND_FAMILY::USER,
                  Number(protocol::USER_COMMAND::LOGIN_SUCCESS), R"({"acknowledgesUsage":true})");
    // Both requests go out before either answer is read, so the reads below also check that
    // answers keep the order of the requests.
    client.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::CHECK_VERSION));
    client.SendCommand(protocol::COMMAND_FAMILY::DEV,
                       Number(protocol::DEV_COMMAND::GET_LOCALIZATION));
    ExpectCommand(client.ReadCommand(), protocol::COMMAND_FAMILY::DEV,
                  Number(protocol::DEV_COMMAND::CHECK_VERSION), "true");
    ExpectCommand(client.ReadCommand(), protocol::COMMAND_FAMILY::DEV,
                  Number(protocol::DEV_COMMAND::GET_LOCALIZATION), "en;update;Update");
    EXPECT_EQ(running.server.openLinks(), 1u);

    client.CloseNow();
    EXPECT_TRUE(running.Eventually([&] { return running.server.openLinks() == 0; }));
    const LogCapture& log = running.Log();
    EXPECT_TRUE(log.Contains(LogType::LOG, "link 1 (tcp) opened"));
    EXPECT_TRUE(log.Contains(LogType::LOG, "link 1 (tcp): LOGIN_COMMAND_LOGIN"));
    EXPECT_TRUE(log.Contains(LogType::LOG, "link 1 (tcp): DEV_COMMAND_GET_LOCALIZATION"));
    EXPECT_TRUE(log.Contains(LogType::LOG, "link 1 (tcp) closed"));
    // The device id given to Login must not turn up in any captured message, whatever its log
    // type.
    for (const engine::LogMessage& message : log.messages()) {
        EXPECT_EQ(message.text.find("device-1"), std::string::npos) << message.text;
    }
}

TEST(GameServerTest, IdleLinksHearKeepAlives) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.keepAliveMs = 50;
    RunningServer running(config);
    LoopbackClient tcp(running.server.tcpPort());
    ASSERT_TRUE(tcp.ReadCommand());
    // Over TCP a keep-alive is three zero bytes. Reading it twice shows that it repeats and is not
    // sent just once after the greeting.
    EXPECT_EQ(tcp.ReadRaw(3), std::string(3, '\0'));
    EXPECT_EQ(tcp.ReadRaw(3), std::string(3, '\0'));

    WebSocketTestClient ws(running.server.wsPort());
    ASSERT_TRUE(ws.opened());
    ASSERT_TRUE(ws.ReadCommand());
    // Over WebSocket the keep-alive is a ping frame, so it is read as a raw message and not as a
    // command.
    const std::optional<WebSocketTestClient::Message> ping = ws.Read();
    ASSERT_TRUE(ping);
    EXPECT_EQ(ping->opcode, WebSocketTestClient::PING);
}

TEST(GameServerTest, LinksBeyondTheCapOfLoggedInLinksAreClosedAtOnce) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.maxLinks = 2;
    RunningServer running(config);
    auto first = std::make_unique<LoopbackClient>(running.server.tcpPort());
    ASSERT_TRUE(first->ReadCommand());
    first->Login("device-1");
    // Waiting for the login answer makes sure the server has handled the login before the next
    // client connects. One TCP and one WebSocket link then fill the cap of 2 between them.
    ASSERT_TRUE(first->ReadCommand());
    WebSocketTestClient second(running.server.wsPort());
    ASSERT_TRUE(second.opened());
    ASSERT_TRUE(second.ReadCommand());
    second.Login("device-2");
    ASSERT_TRUE(second.ReadCommand());

    LoopbackClient third(running.server.tcpPort());
    // A refused TCP client does not even get the greeting, only the close.
    EXPECT_FALSE(third.ReadFrame());
    EXPECT_TRUE(third.WaitClosed());
    WebSocketTestClient fourth(running.server.wsPort());
    // For a WebSocket client the refusal already shows in the handshake, which does not succeed.
    EXPECT_FALSE(fourth.opened());
    EXPECT_EQ(running.server.openLinks(), 2u);
    // Both transports share one numbering: the TCP link took 1 and the WebSocket link 2, so the
    // refused one is 3.
    EXPECT_TRUE(running.Log().Contains(LogType::WARNING,
                                       "link 3 (tcp) refused: 2 links are open, the most allowed"));

    // Destroying the client frees its place. The count has to fall to 1 before the fifth client
    // connects, or that one could be refused too.
    first.reset();
    ASSERT_TRUE(running.Eventually([&] { return running.server.openLinks() == 1; }));
    LoopbackClient fifth(running.server.tcpPort());
    ExpectCommand(fifth.ReadCommand(), protocol::COMMAND_FAMILY::LOGIN,
                  Number(protocol::LOGIN_COMMAND::CONNECT_SUCCESS));
    // The link that stayed must still be served after the refusals around it.
    second.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
    ExpectCommand(second.ReadCommand(), protocol::COMMAND_FAMILY::DEV,
                  Number(protocol::DEV_COMMAND::HELPER), "true");
}

TEST(GameServerTest, StopEndsEveryLinkAndCanBeRepeated) {
    RunningServer running;
    LoopbackClient tcp(running.server.tcpPort());
    WebSocketTestClient ws(running.server.wsPort());
    ASSERT_TRUE(tcp.ReadCommand());
    ASSERT_TRUE(ws.ReadCommand());
    // Connects but sends nothing, so Stop also has to end an HTTP connection that has no request
    // under way.
    LoopbackClient http(running.server.httpPort());
    ASSERT_TRUE(http.connected());

    running.server.Stop();
    // A second call must do no harm once everything is already shut down.
    running.server.Stop();
    EXPECT_TRUE(tcp.WaitClosed());
    EXPECT_TRUE(ws.WaitClosed());
    EXPECT_TRUE(http.WaitClosed());
    EXPECT_EQ(running.server.openLinks(), 0u);
    EXPECT_FALSE(LoopbackClient(running.server.tcpPort()).connected());
}

TEST(GameServerTest, StartReportsAPortThatIsTaken) {
    RunningServer running;
    ServerConfig config = RunningServer::LoopbackConfig();
    // Points the WebSocket listener at a port the running server already holds for TCP, so
    // listening there must fail.
    config.wsPort = running.server.tcpPort();
    GameServer second(config);
    std::string error;
    EXPECT_FALSE(second.Start(error));
    EXPECT_NE(error.find("cannot listen for ws on 127.0.0.1 port " +
                         std::to_string(running.server.tcpPort())),
              std::string::npos)
        << error;

    config = RunningServer::LoopbackConfig();
    config.bindAddress = "not an address";
    GameServer third(config);
    EXPECT_FALSE(third.Start(error));
    // The string still held the first failure's message, so an exact match also shows that Start
    // replaces the text and does not append to it.
    EXPECT_EQ(error, "bad bind address not an address");
}

}  // namespace server
