#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "game/app/StartSceneBuilder.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/stats/StatInfoController.h"
#include "protocol/CommandEnums.h"
#include "server/GameServer.h"
#include "support/ChildTest.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

using server::GameServer;

constexpr const char* kDirVariable = "COLORBOOK_RECORDER_DIR";
constexpr const char* kPackageVariable = "COLORBOOK_RECORDER_PACKAGE";
constexpr int kConfirmedBeforeKill = 50;

// The child half: records page visits offline until it is killed, confirming each one on
// stdout only once the storage thread has stored it.
TEST(KilledRecorderChild, Records) {
    const char* dir = std::getenv(kDirVariable);
    const char* package = std::getenv(kPackageVariable);
    if (dir == nullptr || package == nullptr) {
        GTEST_SKIP() << "runs only as the child of KilledRecorderTest";
    }
    engine::Log::SetConsole(false);
    std::string error;
    ASSERT_TRUE(engine::Paths::SetDataFolder(dir, error)) << error;
    engine::Paths::SetPackageFolder(package);
    db::Reset();
    engine::Application app;
    // No InternetChecker exists, so the collector stores everything.
    engine::GameObject::Create("StatInfoController")->AddComponent<StatInfoController>();
    app.Step(1.0 / 60);
    ASSERT_NE(StatInfoController::Instance, nullptr);
    for (int64_t counter = 1;; ++counter) {
        StatInfoController::Instance->OnPageClick("animals", "p" + std::to_string(counter));
        db::Flush();
        std::printf("recorded %lld\n", static_cast<long long>(counter));
        std::fflush(stdout);
        if (counter % 10 == 0) {
            app.Step(1.0 / 60);
        }
    }
}

// Runs one statement straight on the database file; the first column of each row as text.
std::vector<std::string> Column(const std::string& path, const std::string& sql) {
    std::vector<std::string> values;
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text != nullptr ? reinterpret_cast<const char*>(text) : "");
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
    return values;
}

int64_t Rows(const std::string& path, const std::string& table) {
    const std::vector<std::string> count = Column(path, "SELECT COUNT(*) FROM " + table + ";");
    return count.empty() ? -1 : std::stoll(count.front());
}

// The highest confirmation in the text read so far; a partial last line is left in the text.
int64_t TakeConfirmations(std::string& text, int64_t confirmed) {
    return ChildTest::TakeHighest(text, "recorded ", confirmed);
}

// A recorder killed without warning keeps every visit it had stored, and the next run's upload
// sends each of them exactly once.
class KilledRecorderTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("killed-recorder-device");
    }
    void TearDown() override {
        app.reset();
        server.reset();
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    // Starts the child, waits for enough confirmations, kills it and reads what it confirmed
    // up to the kill.
    int64_t RecordUntilKilled() {
        // The killed child never removes its temporary folders, so they are made inside this
        // test's own, which goes when the test ends.
        ChildTest child;
        std::string error;
        if (!child.Start("KilledRecorderChild.Records",
                         {std::string(kDirVariable) + "=" + (root_ / "data").string(),
                          std::string(kPackageVariable) + "=" + (root_ / "package").string(),
                          "TMPDIR=" + root_.string()},
                         error)) {
            ADD_FAILURE() << error;
            return -1;
        }
        int64_t confirmed = 0;
        // A child that stops confirming is killed all the same; the count then falls short.
        child.ReadUntil([&](std::string& text) {
            confirmed = TakeConfirmations(text, confirmed);
            return confirmed >= kConfirmedBeforeKill;
        });
        const int status = child.Kill();
        // Lines written between the last read and the kill are confirmations too.
        confirmed = TakeConfirmations(child.text(), confirmed);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
        return confirmed;
    }

    void LoadStartScene() {
        ASSERT_TRUE(LoadLoopbackStartScene(*app, CONNECTION_TYPE::IP_SOCKET, server->tcpPort(),
                                           server->httpPort()));
    }

    nlohmann::json Summary() { return StatsSummary(*app, server->httpPort()); }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<engine::Application> app;
};

TEST_F(KilledRecorderTest, EverythingStoredBeforeTheKillIsUploadedOnce) {
    const int64_t recorded = RecordUntilKilled();
    ASSERT_GE(recorded, kConfirmedBeforeKill);

    // The kill may leave a hot journal behind; opening the file rolls it back.
    const std::string path = DataPath();
    const int64_t stored = Rows(path, "coloring_visits");
    const int64_t actions = Rows(path, "user_actions");
    const int64_t events = Rows(path, "amplitude_events");
    const int64_t duplicates = static_cast<int64_t>(
        Column(path, "SELECT pageName FROM coloring_visits GROUP BY pageName HAVING COUNT(*) > 1;")
            .size());
    EXPECT_GE(stored, recorded) << "a confirmed visit was lost";
    EXPECT_LE(stored, recorded + 1) << "only the visit being stored at the kill may be extra";
    EXPECT_EQ(duplicates, 0);
    // A visit stores its action and event first, so they may be one ahead of it.
    EXPECT_GE(actions, stored);
    EXPECT_LE(actions, stored + 1);
    EXPECT_GE(events, stored);
    EXPECT_LE(events, stored + 1);

    LogCapture log;
    db::Reset();
    // The statistics go up once the book configuration is complete, so this server has books.
    server = std::make_unique<GameServer>(LoopbackContentServerConfig());
    std::string error;
    ASSERT_TRUE(server->Start(error)) << error;
    int logins = 0;
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [&logins] { ++logins; });
    app = std::make_unique<engine::Application>();
    LoadStartScene();
    ASSERT_TRUE(PumpUntil(*app, [&] { return logins == 1; }));
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return log.Count(engine::LogType::LOG, "ALL STAT SENT") == 1; },
        std::chrono::milliseconds(10000)));

    // The new start's content loading sends actions and an event of its own straight to the
    // server, and the first event sent brings the new session's start with it.
    const auto expected = [&] {
        const int64_t contentEvents = ContentLoadingEvents(log);
        return nlohmann::json{{"pageVisits", stored},
                              {"userActions", actions + ContentLoadingActions(log)},
                              {"coloringSessions", 0},
                              {"analyticsEvents", events + contentEvents + (contentEvents > 0)}};
    };
    nlohmann::json summary;
    ASSERT_TRUE(PumpUntil(*app, [&] { return (summary = Summary()) == expected(); }))
        << summary.dump() << " expected " << expected().dump();
    PumpFor(*app, std::chrono::milliseconds(200));
    summary = Summary();
    EXPECT_EQ(summary, expected()) << "nothing arrives twice";
    const int64_t received = summary.is_object() ? summary.value("pageVisits", int64_t{-1}) : -1;
    for (const char* table :
         {"coloring_visits", "user_actions", "coloring_session", "amplitude_events"}) {
        EXPECT_EQ(Rows(path, table), 0) << table;
    }

    const std::string figures = "recorded " + std::to_string(recorded) + ", stored " +
                                std::to_string(stored) + ", received " + std::to_string(received) +
                                ", duplicates " + std::to_string(duplicates);
    std::cout << figures << std::endl;
    RecordProperty("figures", figures);
}

}  // namespace

}  // namespace game
