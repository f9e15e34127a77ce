/*
 * Runs a server in a child process, kills it during a large upload, starts another on the same
 * ports and database, and counts the visits that arrived. One test is the child: it takes its
 * settings from environment variables, reports its ports on stdout and serves until killed. The
 * other runs the game in this process, frame by frame, and follows the upload by the rows left in
 * the game's own table. The server's database file outlives both children, so the final counts
 * cover what was stored before and after the kill.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Preferences.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "protocol/CommandEnums.h"
#include "server/GameServer.h"
#include "support/ChildTest.h"
#include "support/FramePump.h"
#include "support/LoopbackGame.h"
#include "tests/game/storage/DbTestFolder.h"

namespace game {

namespace {

constexpr const char* kDbVariable = "COLORBOOK_SERVER_CHILD_DB";
constexpr const char* kPortsVariable = "COLORBOOK_SERVER_CHILD_PORTS";
// Large enough for the kill to land mid-upload: it comes once fewer than 18000 rows are left.
constexpr int kStored = 20000;

// The child half: a reference server on the given ports (0 for free ones) and statistics file,
// which reports its ports and serves until it is killed.
TEST(KilledServerChild, Serves) {
    const char* db = std::getenv(kDbVariable);
    const char* ports = std::getenv(kPortsVariable);
    if (db == nullptr || ports == nullptr) {
        GTEST_SKIP() << "runs only as the child of KilledServerTest";
    }
    engine::Log::SetConsole(false);
    int tcp = 0;
    int http = 0;
    std::istringstream(ports) >> tcp >> http;
    server::ServerConfig config = LoopbackContentServerConfig();
    config.tcpPort = tcp;
    config.httpPort = http;
    config.db = db;
    server::GameServer server(config);
    std::string error;
    ASSERT_TRUE(server.Start(error)) << error;
    // Asked for port 0, the server knows its real ports only after Start, so they are reported
    // from here.
    std::printf("serving %d %d\n", server.tcpPort(), server.httpPort());
    // Stdout to a pipe is buffered in full; without the flush the parent would wait for a line
    // that never leaves this process.
    std::fflush(stdout);
    while (true) {
        pause();
    }
}

// Gives -1 when opening, preparing or stepping fails, so a failed read is not mistaken for an
// empty table.
int64_t Count(const std::string& path, const std::string& sql) {
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    int64_t count = -1;
    // Read and write, so that a hot journal the kill left behind is rolled back.
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        count = sqlite3_column_int64(statement, 0);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
    return count;
}

// A server killed without warning in the middle of an upload, and started again while the game
// runs on: the game logs in again, and every stored visit arrives, once.
class KilledServerTest : public DbTestFolder {
protected:
    void SetUp() override {
        DbTestFolder::SetUp();
        engine::Preferences::Reload();
        MessengerInternal::Reset();
        engine::DeviceInfo::SetDeviceIdOverride("killed-server-device");
    }
    void TearDown() override {
        app.reset();
        engine::DeviceInfo::SetDeviceIdOverride("");
        MessengerInternal::Reset();
        engine::Preferences::Reload();
        DbTestFolder::TearDown();
    }

    // The child's ports once it serves; false when it never said.
    bool StartServer(ChildTest& child, int tcp, int http) {
        std::string error;
        if (!child.Start("KilledServerChild.Serves",
                         {std::string(kDbVariable) + "=" + ServerDb(),
                          std::string(kPortsVariable) + "=" + std::to_string(tcp) + " " +
                              std::to_string(http),
                          "TMPDIR=" + root_.string()},
                         error)) {
            ADD_FAILURE() << error;
            return false;
        }
        // The line counts only once its newline has arrived, since a read may end inside a number:
        // "serving 50123 501" would give a wrong second port. The 8 skips "serving " with its
        // space.
        return child.ReadUntil([&](std::string& text) {
            const size_t at = text.find("serving ");
            if (at == std::string::npos || text.find('\n', at) == std::string::npos) {
                return false;
            }
            std::istringstream(text.substr(at + 8)) >> tcpPort >> httpPort;
            return true;
        });
    }

    std::string ServerDb() const { return (root_ / "server.db").string(); }
    int64_t Waiting() const { return Count(DataPath(), "SELECT count(*) FROM coloring_visits;"); }

    std::unique_ptr<engine::Application> app;
    int tcpPort = 0;
    int httpPort = 0;
};

TEST_F(KilledServerTest, AnUploadCutByTheKillEndsAfterTheRestartWithEveryVisitOnce) {
    (void)db::DBPath();
    // One transaction around all the inserts spares a commit for each row.
    std::string rows = "BEGIN;";
    for (int i = 1; i <= kStored; ++i) {
        // Number, time and name all follow i, as in 1, 1700000000001 and 'p1', so the distinct
        // names on the server tell the visits apart.
        rows += "INSERT INTO coloring_visits VALUES (" + std::to_string(i) + ", 1, '" +
                std::to_string(1700000000000 + i) + "', 'p" + std::to_string(i) + "');";
    }
    RunSql(rows + "COMMIT;");

    ChildTest first;
    ASSERT_TRUE(StartServer(first, 0, 0)) << first.text();
    int logins = 0;
    // Listening starts before the scene loads, so the first login is counted too.
    Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS, [&logins] { ++logins; });
    app = std::make_unique<engine::Application>();
    ASSERT_TRUE(LoadLoopbackStartScene(*app, CONNECTION_TYPE::IP_SOCKET, tcpPort, httpPort));
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return Waiting() < kStored - 2000; }, std::chrono::seconds(20)));
    first.Kill();
    // Counted after the kill, when the first server can no longer add rows.
    const int64_t beforeTheKill = Count(ServerDb(), "SELECT count(*) FROM page_visits;");
    EXPECT_GT(beforeTheKill, 0);
    EXPECT_LT(beforeTheKill, kStored) << "the upload was over before the kill";
    PumpFor(*app, std::chrono::milliseconds(100));

    ChildTest second;
    // The running game was given these ports when its scene loaded, so the second server has to
    // take the same ones.
    ASSERT_TRUE(StartServer(second, tcpPort, httpPort)) << second.text();
    ASSERT_TRUE(PumpUntil(
        *app, [&] { return logins == 2 && Waiting() == 0; }, std::chrono::seconds(30)))
        << "logins " << logins << ", waiting " << Waiting();
    // Leaves time for a late repeat to arrive before the rows are counted.
    PumpFor(*app, std::chrono::milliseconds(200));
    second.Kill();
    // Both counts are needed: with one visit lost and another stored twice, the total would still
    // be 20000, but the distinct names 19999.
    EXPECT_EQ(Count(ServerDb(), "SELECT count(DISTINCT coloringName) FROM page_visits;"), kStored)
        << "a visit was lost";
    // The batches the server had stored when the kill took their answers come again.
    EXPECT_EQ(Count(ServerDb(), "SELECT count(*) FROM page_visits;"), kStored)
        << "a visit was stored twice";
    RecordProperty("storedBeforeTheKill", std::to_string(beforeTheKill));
}

}  // namespace

}  // namespace game
