/*
 * Runs Connection over a real loopback socket against a peer that the test drives by hand.
 * CREATE_CONNECTION opens the link, and incoming frames, a three-byte length followed by a Base64
 * body, are decoded and dispatched as command envelopes. Results reach the bus while the
 * application's frames are pumped, so the tests wait with PumpUntil instead of checking straight
 * after a send. The fixture records opened and closed links, error texts and the received user
 * ids, which serve as markers for order and arrival.
 */
#include "game/events/CommandEvents.h"
#include "game/net/Connection.h"

#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/Base64.h"
#include "game/core/ArgumentOutOfRangeException.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/UserBuffer.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/RawTcpPeer.h"

namespace game {

namespace {

std::string Body(const std::string& json) {
    return engine::Base64::Encode(json);
}

// The id is quoted because an envelope's data is text; the bus delivers it as an int32_t.
std::string UserId(int id) {
    return R"({"commandFamily":1,"command":1007,"data":")" + std::to_string(id) + R"("})";
}

// A Connection talking TCP to a hand-driven peer, with what reaches the bus recorded.
class ConnectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        auto* object = engine::GameObject::Create("Connection");
        // Kept inactive until the server choice and the address table are in place.
        object->SetActive(false);
        connection = object->AddComponent<Connection>();
        connection->Server = SERVER::LOCAL;
        // The wanted entry comes second, so a lookup that simply took the first one would miss the
        // peer.
        connection->ipList.list = {{SERVER::PRODUCT, "192.0.2.1", 1},
                                   {SERVER::LOCAL, "127.0.0.1", peer.port()}};
        object->SetActive(true);
        Messenger<int32_t>::AddListener(protocol::USER_COMMAND::UPDATE_USER_ID,
                                        [this](const int32_t& id) { ids.push_back(id); });
        Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_OPEN, [this] { ++opened; });
        Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_CLOSED, [this] { ++closed; });
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::CONNECTION_ERROR,
            [this](const std::string& error) { errors.push_back(error); });
    }
    void TearDown() override { MessengerInternal::Reset(); }

    // Accepts on the peer's side first, then pumps frames until the open event has come through
    // the bus.
    void Connect() {
        Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
        ASSERT_TRUE(peer.Accept());
        ASSERT_TRUE(PumpUntil(app, [this] { return opened > 0; }));
    }

    engine::Application app;
    RawTcpPeer peer;
    LogCapture log;
    Connection* connection = nullptr;
    std::vector<int32_t> ids;
    std::vector<std::string> errors;
    int opened = 0;
    int closed = 0;
};

TEST_F(ConnectionTest, AddressComesFromTheTableUnlessSetExplicitly) {
    EXPECT_EQ(connection->GetIP(), "127.0.0.1");
    EXPECT_EQ(connection->serverPort, peer.port());
    connection->serverIp = "10.0.0.7";
    // -1 asks for the port from the table. The table has no entry for the server chosen next, so
    // the lookup falls back to the first one, with port 1, and GetIP stores it in serverPort.
    connection->serverPort = -1;
    connection->Server = SERVER::TEST_DORNA;
    EXPECT_EQ(connection->GetIP(), "10.0.0.7") << "an explicit address wins";
    EXPECT_EQ(connection->serverPort, 1) << "the port still comes from the first entry";
    EXPECT_EQ(IPList{}.GetServerData(SERVER::LOCAL).ip, "");
}

TEST_F(ConnectionTest, WithoutAnAddressNoTransportIsOpenedAndTheLinkFailsInALaterFrame) {
    for (const CONNECTION_TYPE type : {CONNECTION_TYPE::IP_SOCKET, CONNECTION_TYPE::WEB_SOCKET}) {
        errors.clear();
        closed = 0;
        connection->ConnectionType = type;
        // An explicit address takes precedence over the table, so both have to be emptied to leave
        // nothing to connect to.
        connection->serverIp.clear();
        connection->serverPort = -1;
        connection->ipList.list.clear();
        Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
        EXPECT_FALSE(connection->IsConnected()) << "no name to look up, no transport";
        EXPECT_EQ(closed, 0) << "reported as a transport would, not inside the request";
        ASSERT_TRUE(PumpUntil(app, [this] { return closed == 1; }));
        EXPECT_EQ(errors, std::vector<std::string>{Connection::kNoServer});
        EXPECT_EQ(opened, 0);
    }
}

TEST_F(ConnectionTest, HostileBodiesAreContainedAndLaterEnvelopesArriveInOrder) {
    Connect();
    struct Case {
        std::string name;
        std::string bytes;
        std::string logged;
    };
    // Each entry pairs the raw bytes with a part of the expected error. The keep-alive has an
    // empty body and no expected text, so its log is not checked.
    const std::vector<Case> cases = {
        {"not Base64", RawTcpPeer::Frame("%%%not base64"), "Received a body that is not Base64"},
        {"Base64 of invalid UTF-8", RawTcpPeer::Frame(Body("\xff\xfe")),
         "Received a body that is not Base64"},
        {"not JSON", RawTcpPeer::Frame(Body("hello")), "Received text is not a command envelope"},
        {"unknown family", RawTcpPeer::Frame(Body(R"({"commandFamily":4,"command":1,"data":""})")),
         "Command of COMMAND_FAMILY 4 number 1 failed"},
        {"unknown command", RawTcpPeer::Frame(Body(R"({"commandFamily":0,"command":5,"data":""})")),
         "Command of COMMAND_FAMILY 0 number 5 failed"},
        {"keep-alive", RawTcpPeer::Frame(""), ""},
    };
    int next = 1;
    for (const Case& c : cases) {
        log.Clear();
        peer.SendRaw(c.bytes);
        // A valid envelope follows each bad body at once. Its id can arrive only if the reader
        // found the right frame boundary and the link survived.
        peer.SendRaw(RawTcpPeer::Frame(Body(UserId(next))));
        ASSERT_TRUE(PumpUntil(app, [&] { return !ids.empty() && ids.back() == next; })) << c.name;
        if (!c.logged.empty()) {
            ASSERT_EQ(log.Count(engine::LogType::ERROR), 1u) << c.name;
            EXPECT_NE(log.messages().back().text.find(c.logged), std::string::npos) << c.name;
        }
        ++next;
    }

    std::string split = RawTcpPeer::Frame(Body(UserId(100)));
    // Sending single bytes lets the length and the body arrive in pieces, so the reader has to
    // collect them until a frame is complete.
    for (char byte : split) {
        peer.SendRaw(std::string(1, byte));
    }
    // The opposite case: two whole frames in one send must still be delivered as two commands.
    peer.SendRaw(RawTcpPeer::Frame(Body(UserId(101))) + RawTcpPeer::Frame(Body(UserId(102))));
    // One id for each of the six cases plus these three makes nine.
    ASSERT_TRUE(PumpUntil(app, [&] { return ids.size() == cases.size() + 3; }));
    EXPECT_EQ(std::vector<int32_t>(ids.end() - 3, ids.end()),
              (std::vector<int32_t>{100, 101, 102}));
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(connection->IsConnected());
}

TEST_F(ConnectionTest, PeerClosingMidFrameReportsErrorThenClosed) {
    Connect();
    // The length announces more than the three bytes that follow. The explicit count of 3 is
    // needed because a string built from the bare literal would end at its first zero byte.
    peer.SendRaw(std::string("\x00\x00\x10", 3) + "abc");
    peer.CloseLink();
    ASSERT_TRUE(PumpUntil(app, [&] { return closed == 1; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Receive (arr)<=0");
    EXPECT_FALSE(connection->IsConnected());
    EXPECT_TRUE(log.Contains(engine::LogType::WARNING, "Connection Closed"));
    EXPECT_TRUE(log.Contains(engine::LogType::ERROR, "Receive (arr)<=0"));
}

TEST_F(ConnectionTest, UnreachableAddressReportsErrorThenClosed) {
    connection->ipList.list.clear();
    Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
    // The close is reported last, so once it is seen the single error must already be recorded.
    ASSERT_TRUE(PumpUntil(app, [&] { return closed == 1; }));
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(opened, 0);
}

TEST_F(ConnectionTest, SendingWithoutTransportIsDroppedAndOversizedBodiesAreRefused) {
    // Sent while no transport exists. The empty receive after connecting shows that it was
    // dropped, not queued.
    UserBuffer::OneSignalInfo({"before", "connect"});
    Connect();
    EXPECT_EQ(peer.Receive(50), "") << "nothing was kept from before the transport existed";
    // Base64 turns 3 bytes into 4, so 12582912 characters become 16777216, one more than a
    // three-byte length can express.
    EXPECT_THROW(connection->Send(std::string((size_t{1} << 24) * 3 / 4, 'x')),
                 ArgumentOutOfRangeException);
    UserBuffer::OneSignalInfo({"id", "token"});
    std::string got = peer.Receive(500);
    // Keep-alives may come first on a slow machine.
    while (got.size() >= 3 && got.compare(0, 3, std::string(3, '\0')) == 0) {
        got.erase(0, 3);
    }
    ASSERT_GE(got.size(), 3u);
    // Skips the three length bytes; the rest is the Base64 body.
    std::string body = got.substr(3);
    EXPECT_EQ(
        engine::Base64::Decode(body),
        R"({"commandFamily":1,"command":1004,"data":"{\"oneSignalId\":\"id\",\"token\":\"token\"}"})");
}

TEST_F(ConnectionTest, ReplacedTransportReportsNothingMore) {
    Connect();
    // A second listening peer, while the first link is still open.
    RawTcpPeer second;
    connection->serverPort = second.port();
    Messenger<>::Broadcast(CONNECTION_EVENT::CREATE_CONNECTION);
    ASSERT_TRUE(second.Accept());
    ASSERT_TRUE(PumpUntil(app, [&] { return opened == 2; }));
    // Leaves time for a late close from the old link to surface before the count is checked.
    PumpFor(app, std::chrono::milliseconds(50));
    EXPECT_EQ(closed, 0) << "the old link's closing must not drop the new one";
    EXPECT_TRUE(connection->IsConnected());
    second.SendRaw(RawTcpPeer::Frame(Body(UserId(9))));
    // Comparing the whole list also shows that nothing else was delivered in between.
    ASSERT_TRUE(PumpUntil(app, [&] { return ids == std::vector<int32_t>{9}; }));
}

}  // namespace

}  // namespace game
