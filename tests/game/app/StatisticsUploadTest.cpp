/*
 * Records statistics while no server is listening, then starts one and compares its summary with
 * the rows that were waiting in the local database. The path runs from StatInfoController calls to
 * table rows, through the upload after login, to the server's counts over HTTP. SetUp reserves the
 * meeting point by running a server briefly and keeping its ports, so the game can be pointed at
 * an address that answers only later.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Application.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/stats/StatInfoController.h"
#include "protocol/CommandEnums.h"
#include "server/GameServer.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

using server::GameServer;

// What the game records while its server is down reaches the server once it is back, exactly
// once, and leaves nothing behind in the local tables.
class StatisticsUploadTest : public DbTestFolder {
protected:
    void SetUp() override {
        // The base fixture's folder is set up first and torn down last, with the preferences
        // reloaded inside that span both times.
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("stats-test-device");
        // Ports of a server that is not running yet.
        server = std::make_unique<GameServer>(LoopbackServerConfig(0, 0, 0));
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
        tcp = server->tcpPort();
        ws = server->wsPort();
        http = server->httpPort();
        server->Stop();
        Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [this] { ++logins; });
        app = std::make_unique<engine::Application>();
    }
    void TearDown() override {
        // The application goes first, while the server, the listener's counters and the database
        // folder still exist.
        app.reset();
        server.reset();
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    void LoadStartScene() {
        ASSERT_TRUE(LoadLoopbackStartScene(*app, CONNECTION_TYPE::IP_SOCKET, tcp, http));
    }

    nlohmann::json Summary() { return StatsSummary(*app, http); }

    // COUNT gives a row even for an empty table, so a working query has a value to convert. The
    // name is joined into the SQL as it stands, so callers pass a plain table name.
    static int64_t Rows(const std::string& table) {
        return std::stoll(db::ExecuteQueryWithAnswer("SELECT COUNT(*) FROM " + table).value());
    }

    LogCapture log;
    std::unique_ptr<GameServer> server;
    std::unique_ptr<engine::Application> app;
    int tcp = 0;
    int ws = 0;
    int http = 0;
    int logins = 0;
};

TEST_F(StatisticsUploadTest, OfflineRecordsArriveOnceAfterLogin) {
    LoadStartScene();
    ASSERT_TRUE(PumpUntil(*app, [] { return StatInfoController::Instance != nullptr; }));
    // The offline book configuration records its own actions first.
    ASSERT_TRUE(PumpUntil(*app, [] {
        return ConfigStorage::Instance && ConfigStorage::Instance->IsBookInfoCacheReady();
    }));
    // The number of content records is not fixed, so it is taken from the log as a baseline, after
    // the configuration is ready and before the test adds its own. With 4 content actions,
    // user_actions must hold 3 + 4 = 7 rows.
    const int64_t contentActions = ContentLoadingActions(log);
    const int64_t contentEvents = ContentLoadingEvents(log);
    StatInfoController& stats = *StatInfoController::Instance;
    stats.OnPageClick("animals", "0_animals");
    stats.LogBooksChange("dinosaurs");
    stats.AddUserAction(USER_STAT_ACTION::OPEN_CATALOG);
    // One pause and resume closes one session, which is the single coloring_session row below.
    app->SetPaused(true);
    app->SetPaused(false);
    // A visit, TO_COLORING and CLICK_ON_COLORING_PAGE; CHANGE_CATALOG and a visit; an action;
    // the pause's session, SESSION_START and SESSION_END.
    ASSERT_EQ(Rows("coloring_visits"), 2);
    ASSERT_EQ(Rows("user_actions"), 3 + contentActions);
    ASSERT_EQ(Rows("coloring_session"), 1);
    ASSERT_EQ(Rows("amplitude_events"), 3 + contentEvents);

    server = std::make_unique<GameServer>(LoopbackServerConfig(tcp, ws, http));
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return logins == 1; }, std::chrono::milliseconds(8000)));
    // The count must be exactly 1, so a second message before the first poll would fail the wait.
    ASSERT_TRUE(
        PumpUntil(*app, [&] { return log.Count(engine::LogType::LOG, "ALL STAT SENT") == 1; }));

    const nlohmann::json expected = {{"pageVisits", 2},
                                     {"userActions", 3 + contentActions},
                                     {"coloringSessions", 1},
                                     {"analyticsEvents", 3 + contentEvents}};
    // The log line tells that the game has sent its data, not that the summary already shows it,
    // so the summary is polled.
    ASSERT_TRUE(PumpUntil(*app, [&] { return Summary() == expected; })) << Summary().dump();
    // The extra time lets a repeated upload show itself: two visits sent again would read 4.
    PumpFor(*app, std::chrono::milliseconds(200));
    EXPECT_EQ(Summary(), expected) << "nothing arrives twice";
    for (const char* table :
         {"coloring_visits", "user_actions", "coloring_session", "amplitude_events"}) {
        EXPECT_EQ(Rows(table), 0) << table;
    }
}

}  // namespace

}  // namespace game
