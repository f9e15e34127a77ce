/*
 * Runs the start scene against a GameServer in the same process, once per transport, and checks
 * the login, the tutorial switch and the recovery after a server restart. SetUp registers
 * Messenger listeners that only record what was broadcast; the tests pump frames until a record
 * reaches the awaited value and then assert on the rest. The server has to be started before the
 * scene is loaded, because the scene is given the ports the server reports.
 */
#include <gtest/gtest.h>

#include "engine/core/Application.h"
#include "engine/platform/DeviceInfo.h"
#include "game/app/StartSceneBuilder.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/SubscribeContext.h"
#include "game/storage/PrefsTestFolder.h"
#include "protocol/CommandEnums.h"
#include "server/GameServer.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"

namespace game {

namespace {

using server::GameServer;

// The start scene's services against the reference server over loopback, on each transport.
class StartSceneLinkTest : public ::testing::TestWithParam<CONNECTION_TYPE> {
protected:
    void SetUp() override {
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("link-test-device");
        server = std::make_unique<GameServer>(LoopbackServerConfig());
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        // Listeners go in before the scene loads, so a broadcast from its first frames is recorded
        // too.
        Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [this] { ++logins; });
        // Each answer is appended, so a repeated one would show as a second element.
        Messenger<bool>::AddListener(protocol::DEV_COMMAND::TUTORIAL,
                                     [this](const bool& on) { tutorial.push_back(on); });
        Messenger<>::AddListener(CONNECTION_EVENT::CONNECTION_CLOSED, [this] { ++closes; });
        Messenger<>::AddListener(CONNECTION_EVENT::CREATE_CONNECTION, [this] { ++creates; });

        ASSERT_TRUE(LoadLoopbackStartScene(app, GetParam(), Port(), server->httpPort()));
    }
    void TearDown() override {
        engine::DeviceInfo::SetDeviceIdOverride("");
        // The listeners capture this, so the messenger is reset before the fixture's counters go.
        MessengerInternal::Reset();
    }
    int Port() const {
        return GetParam() == CONNECTION_TYPE::WEB_SOCKET ? server->wsPort() : server->tcpPort();
    }

    // The start scene's preferences write into a folder of the test's own.
    PrefsTestFolder folder;
    LogCapture log;
    std::unique_ptr<GameServer> server;
    engine::Application app;
    int logins = 0;
    int closes = 0;
    int creates = 0;
    std::vector<bool> tutorial;
};

TEST_P(StartSceneLinkTest, LogsInAndAsksForTheSwitches) {
    // The wait is for the switch only; the exact login count then shows that one login, and no
    // second, came by that time.
    ASSERT_TRUE(PumpUntil(app, [&] { return !tutorial.empty(); }));
    EXPECT_EQ(logins, 1);
    EXPECT_EQ(tutorial, std::vector<bool>{false}) << "the server's configured answer";
    EXPECT_EQ(SubscribeContext::Instance->isSubscribedToOnlineListeners, true);
}

TEST_P(StartSceneLinkTest, ServerRestartGoesOfflineThenLogsInAgain) {
    ASSERT_TRUE(PumpUntil(app, [&] { return logins == 1; }));
    // The ports are noted while the first server still exists, since the replacement must listen
    // where the game keeps looking.
    int tcp = server->tcpPort();
    int ws = server->wsPort();
    // The probe asks this server's HTTP port: it comes back on the same one.
    int http = server->httpPort();
    server->Stop();
    ASSERT_TRUE(PumpUntil(app, [&] { return closes >= 1; }));
    EXPECT_EQ(SubscribeContext::Instance->isSubscribedToOnlineListeners, false);

    // The new object is built before the assignment destroys the old one, but it starts only
    // afterwards.
    server = std::make_unique<GameServer>(LoopbackServerConfig(tcp, ws, http));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    // The counter runs across both servers, so the login after the restart is number 2.
    ASSERT_TRUE(PumpUntil(
        app, [&] { return logins == 2; }, std::chrono::milliseconds(8000)));
    EXPECT_GE(creates, 2) << "the watcher asked for the new connection";
    EXPECT_EQ(SubscribeContext::Instance->isSubscribedToOnlineListeners, true);
}

INSTANTIATE_TEST_SUITE_P(Transports, StartSceneLinkTest,
                         ::testing::Values(CONNECTION_TYPE::IP_SOCKET, CONNECTION_TYPE::WEB_SOCKET),
                         [](const auto& info) {
                             // The name becomes the test's suffix, where gtest accepts only
                             // letters, digits and underscores.
                             return info.param == CONNECTION_TYPE::WEB_SOCKET ? "WebSocket" : "Tcp";
                         });

}  // namespace

}  // namespace game
