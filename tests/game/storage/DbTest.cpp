#include "game/storage/db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "game/storage/ColoringStatDao.h"
#include "game/storage/DbTestFolder.h"
#include "support/LogCapture.h"

namespace game {

using engine::LogType;

namespace {

class DbTest : public DbTestFolder {};

std::optional<std::string> Count(const std::string& table) {
    return db::ExecuteQueryWithAnswer("SELECT count(*) FROM " + table + ";");
}

}  // namespace

TEST_F(DbTest, FirstUseCopiesThePackagedFileWithoutRunningTheSchema) {
    LogCapture log;
    EXPECT_EQ(db::DBPath(), DataPath());
    EXPECT_TRUE(std::filesystem::exists(DataPath()));
    EXPECT_EQ(Count("'coloring_visits'"), "0");
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
}

TEST_F(DbTest, LaterStartsRunTheSchemaAndLogEachAnswer) {
    (void)db::DBPath();
    db::Reset();
    LogCapture log;
    (void)db::DBPath();
    EXPECT_EQ(log.Count(LogType::WARNING, ""), 4u);
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
}

TEST_F(DbTest, DeletedFileIsCopiedFromThePackageAgain) {
    ColoringStatDao{}.PutPageAttendance({1, 100, "p"});
    db::Reset();
    std::filesystem::remove(DataPath());
    EXPECT_EQ(Count("'coloring_visits'"), "0");
}

TEST_F(DbTest, MissingTableIsCreatedOnTheNextStart) {
    (void)db::DBPath();
    RunSql("DROP TABLE user_actions;");
    db::Reset();
    EXPECT_EQ(Count("'user_actions'"), "0");
}

TEST_F(DbTest, WithoutAPackagedFileTheSchemaBuildsTheDatabase) {
    std::filesystem::remove(PackagedPath());
    LogCapture log;
    for (const char* table :
         {"'amplitude_events'", "'coloring_session'", "'coloring_visits'", "'user_actions'"}) {
        EXPECT_EQ(Count(table), "0") << table;
    }
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
    EXPECT_TRUE(log.Contains(LogType::WARNING, "DATABASE: no packaged " + PackagedPath() +
                                                   ", creating the database from the schema"));
}

TEST_F(DbTest, FileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    std::ofstream(DataPath()) << "this is no database, just some text long enough to be read";
    LogCapture log;
    EXPECT_EQ(Count("'coloring_visits'"), "0");
    EXPECT_TRUE(std::filesystem::exists(DataPath() + ".corrupt"));
    EXPECT_EQ(log.Count(LogType::ERROR), 1u);
    EXPECT_TRUE(log.Contains(LogType::ERROR, "DATABASE: " + DataPath() +
                                                 " is not a database (file is not a database)"
                                                 ", moving it aside to " +
                                                 DataPath() + ".corrupt"));
}

TEST_F(DbTest, FailedStatementsLogTheMessageAndTheStatement) {
    LogCapture log;
    EXPECT_FALSE(db::ExecuteQueryWithAnswer("SELECT nope FROM 'user_actions';").has_value());
    EXPECT_FALSE(db::ExecuteQueryWithoutAnswer("DELETE FROM missing;"));
    EXPECT_FALSE(db::GetTable("SELECT * FROM missing;").has_value());
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "error: no such column: nope\nSELECT nope FROM 'user_actions';"));
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "error: no such table: missing\nDELETE FROM missing;"));
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "error: no such table: missing\nsqlite3\nsqlite3_prepare_v2\n"
                             "https://www.sqlite.org/rescode.html\nSQL logic error\n"
                             "SELECT * FROM missing;"));
}

TEST_F(DbTest, TableValuesKeepTheirKinds) {
    (void)db::DBPath();
    RunSql(
        "INSERT INTO amplitude_events VALUES (7, 3, '[\"x\"]');"
        "INSERT INTO coloring_session (startColoringTime, endColoringTime) VALUES (1, NULL);");
    const std::optional<DbTable> events = db::GetTable("SELECT * FROM 'amplitude_events';");
    ASSERT_TRUE(events.has_value());
    EXPECT_EQ(events->columns, (std::vector<std::string>{"session_id", "id", "params"}));
    ASSERT_EQ(events->rows.size(), 1u);
    const std::string params = "[\"x\"]";
    EXPECT_EQ(events->rows[0],
              (DbRow{int64_t{7}, int64_t{3}, DbBytes(params.begin(), params.end())}));

    const std::optional<DbTable> sessions = db::GetTable("SELECT * FROM 'coloring_session';");
    ASSERT_TRUE(sessions.has_value());
    EXPECT_EQ(sessions->rows.at(0), (DbRow{int64_t{1}, std::string("1"), std::monostate{}}));
    EXPECT_EQ(db::ExecuteQueryWithAnswer("SELECT endColoringTime FROM 'coloring_session';"),
              std::nullopt);
}

TEST_F(DbTest, BoundTextIsStoredAsItStands) {
    const std::string text = "it's \"quoted\"; DROP TABLE user_actions; --";
    ASSERT_TRUE(db::Execute(
        "INSERT INTO 'coloring_visits' (id, category, timestamp, pageName) VALUES(?, ?, ?, ?);",
        {int64_t{1}, int64_t{2}, std::string("3"), text}));
    EXPECT_EQ(db::ExecuteQueryWithAnswer("SELECT pageName FROM 'coloring_visits';"), text);
    EXPECT_EQ(Count("'user_actions'"), "0");
}

TEST_F(DbTest, ReadOnlyDataFolderLogsFailuresAndGoesOn) {
    for (const bool fileExists : {false, true}) {
        SCOPED_TRACE(fileExists ? "with a stored file" : "without a stored file");
        db::Reset();
        std::filesystem::remove(DataPath());
        if (fileExists) {
            ColoringStatDao{}.PutPageAttendance({1, 100, "stored"});
            db::Reset();
        }
        std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        if (std::ofstream(root_ / "data" / "probe")) {
            GTEST_SKIP() << "this user writes into read-only folders";
        }
        LogCapture log;
        ColoringStatDao dao;
        dao.PutPageAttendance({1, 200, "lost"});
        EXPECT_EQ(dao.GetDataFromDB().size(), fileExists ? 1u : 0u);
        EXPECT_GE(log.Count(LogType::ERROR), fileExists ? 1u : 3u);
        EXPECT_EQ(dao.CurrID(), fileExists ? 3 : 2);
        std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

}  // namespace game
