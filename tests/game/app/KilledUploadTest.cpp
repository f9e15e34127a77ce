#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "game/core/Messenger.h"
#include "game/events/ConnectionEvent.h"
#include "game/net/UsageDelivery.h"
#include "server/GameServer.h"
#include "support/ChildTest.h"
#include "support/FramePump.h"
#include "support/LogCapture.h"
#include "support/LoopbackGame.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

using server::GameServer;

constexpr const char* kDirVariable = "COLORBOOK_UPLOADER_DIR";
constexpr const char* kPackageVariable = "COLORBOOK_UPLOADER_PACKAGE";
constexpr const char* kPortsVariable = "COLORBOOK_UPLOADER_PORTS";
constexpr const char* kDevice = "killed-upload-device";
constexpr int kStored = 5000;
// Usage messages the server has answered when the child is killed: more than the few the start
// sends of its own, and a small part of the upload's two hundred batches.
constexpr int kAnsweredBeforeKill = 40;
// Long before anything the game records itself, so that the stored records are told apart.
constexpr int64_t kStoredTime = 1000000000000;

// The child half: starts the game against the server on the given ports, with the stored
// records in its data folder, and steps frames until it is killed, telling on stdout how many
// usage messages the server has answered.
TEST(KilledUploadChild, Uploads) {
    const char* dir = std::getenv(kDirVariable);
    const char* package = std::getenv(kPackageVariable);
    const char* ports = std::getenv(kPortsVariable);
    if (dir == nullptr || package == nullptr || ports == nullptr) {
        GTEST_SKIP() << "runs only as the child of KilledUploadTest";
    }
    engine::Log::SetConsole(false);
    std::string error;
    ASSERT_TRUE(engine::Paths::SetDataFolder(dir, error)) << error;
    engine::Paths::SetPackageFolder(package);
    engine::Preferences::Reload();
    engine::DeviceInfo::SetDeviceIdOverride(kDevice);
    db::Reset();
    int tcp = 0;
    int http = 0;
    ASSERT_EQ(std::sscanf(ports, "%d %d", &tcp, &http), 2);
    int sent = 0;
    Messenger<std::string>::AddListener(
        CONNECTION_EVENT::SEND_MESSAGE, [&sent](const std::string& text) {
            const auto envelope = nlohmann::json::parse(text, nullptr, false);
            if (envelope.is_object() && envelope.value("commandFamily", 0) == 9) {
                ++sent;
            }
        });
    engine::Application app;
    ASSERT_TRUE(LoadLoopbackStartScene(app, CONNECTION_TYPE::IP_SOCKET, tcp, http));
    const auto answered = [&sent] { return sent - static_cast<int>(UsageDelivery::pending()); };
    for (int reported = 0;;) {
        PumpUntil(
            app, [&] { return answered() > reported; }, std::chrono::milliseconds(60000));
        reported = answered();
        std::printf("answered %d\n", reported);
        std::fflush(stdout);
    }
}

// Runs one statement straight on a database file; the first column of each row.
std::vector<int64_t> Column(const std::string& path, const std::string& sql) {
    std::vector<int64_t> values;
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    const bool opened =
        sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    // The server or the game may be writing at the moment.
    sqlite3_busy_timeout(connection, 10000);
    if (opened &&
        sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            values.push_back(sqlite3_column_int64(statement, 0));
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
    return values;
}

int64_t Scalar(const std::string& path, const std::string& sql) {
    const std::vector<int64_t> values = Column(path, sql);
    return values.empty() ? -1 : values.front();
}

// A game killed in the middle of its upload loses nothing and sends nothing twice: the next
// run sends what the server had not confirmed, and the server ends up with every stored record
// exactly once.
class KilledUploadTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride(kDevice);
        server::ServerConfig config = LoopbackContentServerConfig();
        config.db = ServerDb();
        server = std::make_unique<GameServer>(config);
        std::string error;
        ASSERT_TRUE(server->Start(error)) << error;
    }
    void TearDown() override {
        app.reset();
        server.reset();
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    std::string ServerDb() const { return (root_ / "server.db").string(); }

    // kStored records of each kind, each with a time of its own.
    void Store() {
        db::DBPath();
        std::string sql = "BEGIN;";
        for (int i = 1; i <= kStored; ++i) {
            const std::string at = std::to_string(kStoredTime + i);
            sql += "INSERT INTO coloring_visits (id, category, timestamp, pageName) VALUES(" +
                   std::to_string(i) + ", 0, '" + at + "', 'p" + std::to_string(i) + "');";
            sql += "INSERT INTO user_actions (actionId, eventTime) VALUES(19, '" + at + "');";
            sql += "INSERT INTO coloring_session (startColoringTime, endColoringTime) VALUES('" +
                   at + "', '" + at + "');";
            sql += "INSERT INTO amplitude_events (session_id, id, params) VALUES(1, 13, '[\"" +
                   std::to_string(kStoredTime) + "\",\"" + at + "\",\"p" + std::to_string(i) +
                   "\"]');";
        }
        RunSql(sql + "COMMIT;");
        db::Reset();
    }

    // How many of the stored records of each kind the server holds, and how many of them are
    // different records.
    std::vector<std::pair<int64_t, int64_t>> Received() const {
        const std::string device = std::string(" WHERE device = '") + kDevice + "' AND ";
        const std::string range = " BETWEEN " + std::to_string(kStoredTime + 1) + " AND " +
                                  std::to_string(kStoredTime + kStored);
        const std::vector<std::pair<std::string, std::string>> kinds = {
            {"page_visits", "eventTime"},
            {"user_actions", "eventTime"},
            {"coloring_sessions", "startColoringTime"},
            // The event's own time is its second parameter.
            {"analytics_events", "CAST(json_extract(eventParams, '$[1]') AS INTEGER)"}};
        std::vector<std::pair<int64_t, int64_t>> received;
        for (const auto& [table, time] : kinds) {
            const std::string where = " FROM " + table + device + time + range + ";";
            received.emplace_back(
                Scalar(ServerDb(), "SELECT COUNT(*)" + where),
                Scalar(ServerDb(), "SELECT COUNT(DISTINCT " + time + ")" + where));
        }
        return received;
    }

    static int64_t Total(const std::vector<std::pair<int64_t, int64_t>>& received) {
        int64_t total = 0;
        for (const auto& [records, different] : received) {
            total += records;
        }
        return total;
    }

    std::unique_ptr<GameServer> server;
    std::unique_ptr<engine::Application> app;
};

TEST_F(KilledUploadTest, NothingIsLostOrSentTwice) {
    Store();
    {
        // The killed child never removes its temporary folders, so they are made inside this
        // test's own, which goes when the test ends.
        ChildTest child;
        std::string error;
        ASSERT_TRUE(
            child.Start("KilledUploadChild.Uploads",
                        {std::string(kDirVariable) + "=" + (root_ / "data").string(),
                         std::string(kPackageVariable) + "=" + COLORBOOK_TEST_PACKAGE_DIR,
                         std::string(kPortsVariable) + "=" + std::to_string(server->tcpPort()) +
                             " " + std::to_string(server->httpPort()),
                         "TMPDIR=" + root_.string()},
                        error))
            << error;
        int64_t answered = 0;
        child.ReadUntil(
            [&](std::string& text) {
                answered = ChildTest::TakeHighest(text, "answered ", answered);
                return answered >= kAnsweredBeforeKill;
            },
            60000);
        const int status = child.Kill();
        ASSERT_GE(answered, kAnsweredBeforeKill) << "the child's upload did not get going";
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the child ended on its own: " << status;
    }
    const int64_t beforeRestart = Total(Received());
    EXPECT_GT(beforeRestart, 0);
    EXPECT_LT(beforeRestart, 4 * kStored) << "the kill came after the upload had ended";

    LogCapture log;
    db::Reset();
    app = std::make_unique<engine::Application>();
    ASSERT_TRUE(LoadLoopbackStartScene(*app, CONNECTION_TYPE::IP_SOCKET, server->tcpPort(),
                                       server->httpPort()));
    const std::string path = DataPath();
    const auto emptied = [&] {
        for (const char* table :
             {"coloring_visits", "user_actions", "coloring_session", "amplitude_events"}) {
            if (Scalar(path, std::string("SELECT COUNT(*) FROM ") + table + ";") != 0) {
                return false;
            }
        }
        return true;
    };
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return log.Count(engine::LogType::LOG, "ALL STAT SENT") > 0 && emptied(); },
        std::chrono::milliseconds(60000)));

    const std::vector<std::pair<int64_t, int64_t>> received = Received();
    ASSERT_EQ(received.size(), 4u);
    for (size_t kind = 0; kind < received.size(); ++kind) {
        EXPECT_EQ(received[kind].first, kStored) << "kind " << kind << ": lost or sent twice";
        EXPECT_EQ(received[kind].second, kStored) << "kind " << kind << ": a record is missing";
    }
    std::printf("received %lld of the stored records before the restart\n",
                static_cast<long long>(beforeRestart));
}

}  // namespace

}  // namespace game
