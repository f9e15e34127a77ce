#include "server/NetworkServer.h"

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

constexpr int32_t Number(auto command) {
    return static_cast<int32_t>(command);
}

// The first bytes of a WebSocket opening and of an HTTP request, never finished.
constexpr std::string_view kHalfHandshake = "GET / HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: webs";
constexpr std::string_view kHalfRequest = "GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n";

using Clients = std::vector<std::unique_ptr<LoopbackClient>>;

// Opens count links from the address that say nothing more than what is given.
void Hold(Clients& clients, int port, const char* address, size_t count,
          std::string_view say = {}) {
    for (size_t i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<LoopbackClient>(port, address));
        ASSERT_TRUE(clients.back()->connected()) << address;
        clients.back()->SendRaw(say);
    }
}

// A client that logs in over TCP and over WebSocket, and asks the HTTP port, from the address,
// and gets every answer.
void ExpectServed(RunningServer& running, const char* address) {
    LoopbackClient tcp(running.server.tcpPort(), address);
    const std::optional<protocol::ServerCommandView> hello = tcp.ReadCommand();
    ASSERT_TRUE(hello) << "refused over tcp";
    tcp.Login("good-device");
    const std::optional<protocol::ServerCommandView> login = tcp.ReadCommand();
    ASSERT_TRUE(login);
    EXPECT_EQ(login->command, Number(protocol::USER_COMMAND::LOGIN_SUCCESS));
    tcp.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
    const std::optional<protocol::ServerCommandView> helper = tcp.ReadCommand();
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->data, "true");

    WebSocketTestClient ws(running.server.wsPort(), address);
    ASSERT_TRUE(ws.opened()) << "refused over ws";
    ASSERT_TRUE(ws.ReadCommand());
    ws.Login("good-device");
    const std::optional<protocol::ServerCommandView> wsLogin = ws.ReadCommand();
    ASSERT_TRUE(wsLogin);
    EXPECT_EQ(wsLogin->command, Number(protocol::USER_COMMAND::LOGIN_SUCCESS));

    LoopbackClient http(running.server.httpPort(), address);
    http.SendRaw("GET /ping HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const std::optional<std::string> ping = http.ReadUntil("\r\n\r\n");
    ASSERT_TRUE(ping) << "refused over http";
    EXPECT_TRUE(ping->starts_with("HTTP/1.1 204")) << *ping;
}

// Protocol links the server has admitted or refused so far.
size_t Decided(RunningServer& running) {
    return running.Log().CountContaining(LogType::LOG, ") opened") +
           running.Log().CountContaining(LogType::WARNING, ") refused: ");
}

}  // namespace

TEST(ServerNetworkServerTest, ALinkThatHasNotLoggedInByTheDeadlineIsClosed) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.loginTimeoutMs = 200;
    RunningServer running(config);
    LoopbackClient member(running.server.tcpPort());
    ASSERT_TRUE(member.ReadCommand());
    member.Login("device-1");
    ASSERT_TRUE(member.ReadCommand());

    LoopbackClient idle(running.server.tcpPort());
    ASSERT_TRUE(idle.ReadCommand());
    LoopbackClient halfOpened(running.server.wsPort());
    halfOpened.SendRaw(kHalfHandshake);
    WebSocketTestClient silent(running.server.wsPort());
    ASSERT_TRUE(silent.opened());
    EXPECT_TRUE(idle.WaitClosed());
    EXPECT_TRUE(halfOpened.WaitClosed());
    EXPECT_TRUE(silent.WaitClosed());
    EXPECT_TRUE(running.Log().Contains(
        LogType::WARNING, "link 2 (tcp): not logged in within 200 ms, closing the link"));
    EXPECT_TRUE(running.Log().Contains(
        LogType::WARNING, "link 3 (ws): not logged in within 200 ms, closing the link"));

    // Longer than the deadline since it opened, and logged in: it stays.
    member.SendCommand(protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::HELPER));
    const std::optional<protocol::ServerCommandView> helper = member.ReadCommand();
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->data, "true");
    EXPECT_TRUE(running.Eventually([&] { return running.server.openLinks() == 1; }));
}

TEST(ServerNetworkServerTest, OneHostHoldingEveryKindOfLinkLeavesRoomForOthers) {
    RunningServer running;
    Clients hostile;
    Hold(hostile, running.server.tcpPort(), "127.0.0.1", 300);
    Hold(hostile, running.server.wsPort(), "127.0.0.1", 40, kHalfHandshake);
    Hold(hostile, running.server.httpPort(), "127.0.0.1", 40, kHalfRequest);

    // All but the 32 the host may have, whatever listener they came to.
    EXPECT_TRUE(running.Eventually([&] {
        return running.Log().CountContaining(
                   LogType::WARNING,
                   "refused: its address has 32 connections open, the most "
                   "allowed") == 380 - 32;
    }));
    EXPECT_LE(running.server.openLinks(), 32u);

    ExpectServed(running, "127.0.0.2");
}

TEST(ServerNetworkServerTest, ManyHostsHoldingLinksThatNeverLogInLeaveRoomForOthers) {
    RunningServer running;
    Clients hostile;
    // Ten hosts with as many connections each as one host may have: 260 protocol links, far
    // more than may wait to log in.
    for (int host = 2; host <= 11; ++host) {
        const std::string address = "127.0.0." + std::to_string(host);
        Hold(hostile, running.server.tcpPort(), address.c_str(), 20);
        Hold(hostile, running.server.wsPort(), address.c_str(), 6, kHalfHandshake);
        Hold(hostile, running.server.httpPort(), address.c_str(), 6, kHalfRequest);
    }
    // Later hostile links would make room by closing the good client's while it logs in.
    ASSERT_TRUE(running.Eventually([&] { return Decided(running) >= 260; }));

    ExpectServed(running, "127.0.0.1");
    EXPECT_TRUE(running.Log().Contains(LogType::WARNING,
                                       "link 1 closed to make room: it waited longest to log in"));
    EXPECT_EQ(running.Log().CountContaining(LogType::WARNING, ") refused: "), 0u);
}

TEST(ServerNetworkServerTest, LargeFramesBeyondTheMemoryBudgetCloseTheirLinksAndGiveItBack) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.maxBytesInFlight = 1024 * 1024;
    RunningServer running(config);
    const size_t announced = 400 * 1024;
    const std::string part(300 * 1024, 'A');
    Clients tcp;
    std::vector<std::unique_ptr<WebSocketTestClient>> ws;
    for (int i = 0; i < 6; ++i) {
        tcp.push_back(std::make_unique<LoopbackClient>(running.server.tcpPort()));
        tcp.back()->SendRaw(LoopbackClient::Frame(std::string(announced, 'A')).substr(0, 3) + part);
        ws.push_back(std::make_unique<WebSocketTestClient>(running.server.wsPort()));
        ASSERT_TRUE(ws.back()->opened());
        ws.back()->Send(WebSocketTestClient::BINARY, part, false);
    }
    EXPECT_TRUE(running.Eventually([&] {
        return running.Log().CountContaining(
                   LogType::WARNING,
                   "(tcp): a frame of 409600 bytes would need more than the "
                   "memory budget has left, closing the link") >= 1 &&
               running.Log().CountContaining(
                   LogType::WARNING,
                   "(ws): a message would need more than the memory budget "
                   "has left, closing the link") >= 1;
    }));
    EXPECT_LE(running.server.bytesInFlight(), config.maxBytesInFlight);
    EXPECT_GT(running.server.bytesInFlight(), 0u);
    ExpectServed(running, "127.0.0.1");

    tcp.clear();
    ws.clear();
    EXPECT_TRUE(running.Eventually([&] { return running.server.bytesInFlight() == 0; }))
        << running.server.bytesInFlight();
}

TEST(ServerNetworkServerTest, AnswersPilingUpBeyondTheMemoryBudgetCloseTheirLinksAndGiveItBack) {
    ServerConfig config = RunningServer::LoopbackConfig();
    config.maxBytesInFlight = 1024 * 1024;
    config.localization = std::string(200 * 1024, 'x');
    RunningServer running(config);
    const std::string ask = LoopbackClient::EnvelopeFrame(LoopbackClient::CommandJson(
        protocol::COMMAND_FAMILY::DEV, Number(protocol::DEV_COMMAND::GET_LOCALIZATION)));
    Clients hostile;
    std::string requests;
    for (int i = 0; i < 60; ++i) {
        requests += ask;
    }
    for (int i = 0; i < 3; ++i) {
        hostile.push_back(std::make_unique<LoopbackClient>(running.server.tcpPort()));
        hostile.back()->LimitReceiveBuffer(4096);
        hostile.back()->SendRaw(requests);
    }
    EXPECT_TRUE(running.Eventually([&] {
        return running.Log().CountContaining(
                   LogType::WARNING,
                   ": its answers would exceed the memory budget, closing the link") == 3;
    }));
    EXPECT_LE(running.server.bytesInFlight(), config.maxBytesInFlight);
    ExpectServed(running, "127.0.0.1");

    hostile.clear();
    EXPECT_TRUE(running.Eventually([&] { return running.server.bytesInFlight() == 0; }))
        << running.server.bytesInFlight();
}

}  // namespace server
