/*
 * Checks the framing and the life of a TCP link against a raw peer on the local machine. The
 * header functions are tested alone, as plain conversions in both directions. The link tests then
 * create a connection, let the peer accept it and watch what comes out: bytes on the socket, or
 * events that the fixture counts through the static messenger. Where events matter, the
 * application has to be pumped until the awaited count is reached.
 */
#include "game/net/IPSocketServerConnection.h"

#include <gtest/gtest.h>

#include <chrono>

#include "engine/core/Application.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/RawTcpPeer.h"

namespace game {

namespace {

class Host : public engine::Component {};

TEST(IPSocketServerConnectionTest, HeaderIsTheBigEndianLength) {
    // The most significant byte comes first, so 65536, which is 0x010000, becomes 1, 0, 0. The
    // last case, 0xffffff, is the largest length that three bytes can hold.
    const std::vector<std::pair<uint32_t, std::array<uint8_t, 3>>> cases = {
        {0, {0, 0, 0}}, {1, {0, 0, 1}}, {65536, {1, 0, 0}}, {0xffffff, {0xff, 0xff, 0xff}}};
    for (const auto& [length, bytes] : cases) {
        uint8_t header[3];
        IPSocketServerConnection::WriteHeader(length, header);
        EXPECT_EQ(std::vector<uint8_t>(header, header + 3),
                  std::vector<uint8_t>(bytes.begin(), bytes.end()));
        EXPECT_EQ(IPSocketServerConnection::GetDataLength(bytes.data()), length);
    }
}

class IPSocketServerConnectionLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_OPEN, [this] { ++opened; });
        Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_CLOSED, [this] { ++closed; });
        Messenger<std::string>::AddListener(
            CONNECTION_EVENT::CONNECTION_ERROR,
            [this](const std::string& error) { errors.push_back(error); });
    }
    // The listeners capture this fixture, so they have to be gone before it is destroyed.
    void TearDown() override { MessengerInternal::Reset(); }

    engine::Application app;
    Host* host = engine::GameObject::Create("host")->AddComponent<Host>();
    RawTcpPeer peer;
    LogCapture log;
    int opened = 0;
    int closed = 0;
    std::vector<std::string> errors;
};

TEST_F(IPSocketServerConnectionLinkTest, SilentLinkWritesOneKeepAliveAfterASecond) {
    IPSocketServerConnection link(host);
    // Taken before the connection is requested, so the measured time also contains the connecting.
    // That is why the wait is checked against a lower bound alone.
    auto start = std::chrono::steady_clock::now();
    link.CreateConnection("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    std::string first = peer.Receive(3000);
    auto waited = std::chrono::steady_clock::now() - start;
    // A keep-alive is a bare header for length 0. The count constructor is needed because a
    // literal would end at its first zero byte.
    EXPECT_EQ(first, std::string(3, '\0'));
    EXPECT_GE(waited, std::chrono::milliseconds(1000));
}

TEST_F(IPSocketServerConnectionLinkTest, HugeHeaderThenSilenceTimesOut) {
    IPSocketServerConnection link(host, 200);
    link.CreateConnection("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    // Announces a body of 16777215 bytes that does not follow. The link has to give up with an
    // error and a close instead of waiting for it forever.
    peer.SendRaw("\xff\xff\xff");
    ASSERT_TRUE(PumpUntil(app, [&] { return closed == 1; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("timed out"), std::string::npos) << errors[0];
    EXPECT_EQ(opened, 1);
}

TEST_F(IPSocketServerConnectionLinkTest, BodiesSentJustBeforeTheServerEndsTheLinkAreAllHeard) {
    std::vector<std::string> heard;
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::RECEIVE_MESSAGE,
        [&heard](const std::string& text) { heard.push_back(text); });
    IPSocketServerConnection link(host);
    link.CreateConnection("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    // Both frames go out in one write and the sending side is shut at once, so the end of the
    // stream may already be waiting when the first body is read. It must not cut off the second.
    peer.SendRaw(RawTcpPeer::Frame(AbstractServerConnection::BytesFromString("first")) +
                 RawTcpPeer::Frame(AbstractServerConnection::BytesFromString("last")));
    peer.ShutdownWrite();
    ASSERT_TRUE(PumpUntil(app, [&] { return closed == 1; }));
    EXPECT_EQ(heard, (std::vector<std::string>{"first", "last"}));
    EXPECT_EQ(opened, 1);
}

TEST_F(IPSocketServerConnectionLinkTest, CloseIsIdempotentAndReportsClosedOnce) {
    IPSocketServerConnection link(host);
    link.CreateConnection("127.0.0.1", peer.port());
    ASSERT_TRUE(peer.Accept());
    // Waits for the opening first, so that Close acts on an established link.
    ASSERT_TRUE(PumpUntil(app, [&] { return opened == 1; }));
    link.Close();
    link.Close();
    ASSERT_TRUE(PumpUntil(app, [&] { return closed == 1; }));
    // The wait above returns at the first close event; these extra frames give a second one time
    // to show up.
    PumpFor(app, std::chrono::milliseconds(30));
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(errors.empty());
}

}  // namespace

}  // namespace game
