/*
 * Covers how the database file is prepared on first use and how statements run on it afterwards.
 * The first db call makes the file ready: it copies the packaged database or builds one from the
 * schema, adds missing tables and indexes, and moves aside whatever is not a usable database.
 * db::Reset forgets that preparation, so Reset followed by another call plays the part of a new
 * start of the game. Tests change the file between the two, directly or with RunSql, then check
 * the rows, the files left behind and the log.
 */
#include "game/storage/db.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "game/storage/ColoringStatDao.h"
#include "game/storage/CreateSchemaStorage.h"
#include "game/storage/DbTestFolder.h"
#include "game/storage/UserActionStatDao.h"
#include "support/LogCapture.h"

namespace game {

using engine::LogType;

namespace {

class DbTest : public DbTestFolder {};

// The name goes into the SQL as given, so callers may pass it quoted or bare. The answer is the
// count as text; a failed query gives nullopt, so comparing with "0" also proves that the table
// exists.
std::optional<std::string> Count(const std::string& table) {
    return db::ExecuteQueryWithAnswer("SELECT count(*) FROM " + table + ";");
}

}  // namespace

TEST_F(DbTest, FirstUseCopiesThePackagedFileWithoutRunningTheSchema) {
    LogCapture log;
    EXPECT_EQ(db::DBPath(), DataPath());
    EXPECT_TRUE(std::filesystem::exists(DataPath()));
    EXPECT_EQ(Count("'coloring_visits'"), "0");
    // Building from the schema logs a warning, so none here means that the packaged copy was used.
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
}

TEST_F(DbTest, LaterStartsRunTheSchemaQuietly) {
    (void)db::DBPath();
    // From here on the file already exists, which takes the next DBPath down the path of a later
    // start.
    db::Reset();
    LogCapture log;
    (void)db::DBPath();
    EXPECT_EQ(log.Count(LogType::WARNING), 0u);
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
}

TEST_F(DbTest, DeletedFileIsCopiedFromThePackageAgain) {
    ColoringStatDao{}.PutPageAttendance({1, 100, "p"});
    db::Reset();
    std::filesystem::remove(DataPath());
    // The packaged database has no visits, so 0 shows a fresh copy in place of the file that held
    // one.
    EXPECT_EQ(Count("'coloring_visits'"), "0");
}

TEST_F(DbTest, MissingTableIsCreatedOnTheNextStart) {
    (void)db::DBPath();
    // The file stays but lacks one table, so the next start has to repair it rather than copy it
    // again.
    RunSql("DROP TABLE user_actions;");
    db::Reset();
    EXPECT_EQ(Count("'user_actions'"), "0");
}

TEST_F(DbTest, WithoutAPackagedFileTheSchemaBuildsTheDatabase) {
    // This has to happen before the first db call, which would otherwise copy the file.
    std::filesystem::remove(PackagedPath());
    LogCapture log;
    for (const char* table :
         {"'amplitude_events'", "'coloring_session'", "'coloring_visits'", "'user_actions'"}) {
        EXPECT_EQ(Count(table), "0") << table;
    }
    // A missing package is reported as a warning, not an error, since the game can go on without
    // it.
    EXPECT_EQ(log.Count(LogType::ERROR), 0u);
    EXPECT_TRUE(log.Contains(LogType::WARNING, "DATABASE: no packaged " + PackagedPath() +
                                                   ", creating the database from the schema"));
}

TEST_F(DbTest, ADatabaseFromBeforeTheSessionIndexGetsItAndItsReadsUseIt) {
    // The four tables as an earlier version made them, with a row to keep.
    std::string tablesOnly;
    for (std::string_view chema : CreateSchemaStorage::chemas) {
        // Keeps the CREATE TABLE statements and skips the rest of the schema, the session index
        // among them.
        if (chema.find("CREATE TABLE") != std::string_view::npos) {
            tablesOnly += std::string(chema) + "\n";
        }
    }
    // Written before any db call, so the preparation finds this file in place and must add the
    // index to it.
    RunSql(tablesOnly + "INSERT INTO amplitude_events VALUES (7, 3, '[]');");
    EXPECT_EQ(
        db::ExecuteQueryWithAnswer("SELECT COUNT(*) FROM sqlite_master WHERE type = 'index' AND "
                                   "name = 'amplitude_events_session_id';"),
        "1");
    const std::optional<DbTable> plan = db::GetTable(
        "EXPLAIN QUERY PLAN SELECT rowid, * FROM amplitude_events WHERE session_id = 7;");
    ASSERT_TRUE(plan && !plan->rows.empty());
    // SQLite puts the readable description of a plan step in the last column; it names the index
    // when the lookup uses one.
    const auto* detail = std::get_if<std::string>(&plan->rows.front().back());
    ASSERT_NE(detail, nullptr);
    EXPECT_NE(detail->find("amplitude_events_session_id"), std::string::npos) << *detail;
    // The row from before is still there, so the table was upgraded in place and not recreated.
    EXPECT_EQ(Count("'amplitude_events'"), "1");
}

TEST_F(DbTest, FileThatIsNotADatabaseIsMovedAsideAndReplaced) {
    // The temporary stream closes at the end of this statement, so the text is on disk before db
    // opens the file.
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

// Whatever stands in the database's place, the game starts with a database it can write, and a
// link is set aside itself, never followed to what it points at.
TEST_F(DbTest, AnythingButASoundFileIsMovedAsideAndReplaced) {
    // The target of the link case, kept outside the data folder so that a write through the link
    // would show up here.
    const std::filesystem::path elsewhere = root_ / "elsewhere.db";
    // Each case puts something else at the database path with make, then names the suffix it is
    // moved to and the reason that is logged.
    const struct {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* suffix;
        const char* why;
    } cases[] = {
        {"folder", [](const std::string& p) { std::filesystem::create_directories(p + "/x"); },
         ".corrupt", "is not a file"},
        {"link",
         [&](const std::string& p) {
             // A complete database, so the link is refused for being a link and not for what it
             // points at.
             RunSql(elsewhere.string(), SchemaText());
             std::filesystem::create_symlink(elsewhere, p);
         },
         ".link", "is a link"},
        {"dangling link",
         [](const std::string& p) { std::filesystem::create_symlink("/nonexistent/db", p); },
         ".link", "is a link"},
        {"garbage", [](const std::string& p) { std::ofstream(p) << std::string(5000, '\x7f'); },
         ".corrupt", "is not a database (file is not a database)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db::Reset();
        std::filesystem::remove_all(DataPath());
        // Cases share suffixes: the folder and the garbage both end up at ".corrupt", the two
        // links at ".link". Without this, a leftover from an earlier case could satisfy the check
        // below.
        std::filesystem::remove_all(DataPath() + c.suffix);
        c.make(DataPath());
        LogCapture log;
        ColoringStatDao dao;
        dao.PutPageAttendance({1, 100, "kept"});
        // The visit can be read back, so the replacement is writable and not merely present.
        EXPECT_EQ(dao.GetDataFromDB().size(), 1u);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(DataPath())));
        // symlink_status looks at the link itself. Following the dangling link would report that
        // nothing exists, although the link was moved as expected.
        EXPECT_TRUE(
            std::filesystem::exists(std::filesystem::symlink_status(DataPath() + c.suffix)));
        EXPECT_TRUE(log.Contains(LogType::ERROR, "DATABASE: " + DataPath() + " " + c.why +
                                                     ", moving it aside to " + DataPath() +
                                                     c.suffix));
    }
    std::error_code ec;
    // A "-journal" file beside the target would mean that SQLite had written through the link.
    EXPECT_FALSE(std::filesystem::exists(elsewhere.string() + "-journal", ec));
    DbTable untouched;
    sqlite3* connection = nullptr;
    // Opened directly, since db works on the file in the data folder.
    ASSERT_EQ(sqlite3_open(elsewhere.c_str(), &connection), SQLITE_OK);
    sqlite3_stmt* count = nullptr;
    sqlite3_prepare_v2(connection, "SELECT count(*) FROM coloring_visits;", -1, &count, nullptr);
    ASSERT_EQ(sqlite3_step(count), SQLITE_ROW);
    // The "kept" visit went to the replacement, so the link's target still has no rows.
    EXPECT_EQ(sqlite3_column_int(count, 0), 0);
    sqlite3_finalize(count);
    sqlite3_close_v2(connection);
}

// An empty file is a database without tables yet; one that cannot be read is set aside.
TEST_F(DbTest, AnEmptyFileIsKeptAndAnUnreadableOneSetAside) {
    // Creates a file of zero bytes, which SQLite accepts as a database without tables.
    std::ofstream{DataPath()};
    EXPECT_EQ(Count("'user_actions'"), "0");
    EXPECT_FALSE(std::filesystem::exists(DataPath() + ".corrupt"));

    // The file has been prepared by now, so it must be forgotten before the change of permissions
    // can have an effect.
    db::Reset();
    std::filesystem::permissions(DataPath(), std::filesystem::perms::none);
    // Some users, such as root, can read a file whatever its permissions are, and then the case
    // cannot be set up.
    if (std::ifstream(DataPath())) {
        GTEST_SKIP() << "this user reads unreadable files";
    }
    LogCapture log;
    EXPECT_EQ(Count("'user_actions'"), "0");
    EXPECT_TRUE(std::filesystem::exists(DataPath() + ".corrupt"));
    EXPECT_EQ(log.CountContaining(LogType::ERROR, "is not a database"), 1u);
}

// One damaged table page must not cost the rows on the others, nor every later statistic.
TEST_F(DbTest, DamagedDatabaseIsReplacedAndItsReadableRowsCarriedOver) {
    // A single transaction keeps the 2000 inserts from being committed one by one.
    std::string rows = "BEGIN;";
    for (int i = 1; i <= 2000; ++i) {
        rows += "INSERT INTO user_actions (actionId, eventTime) VALUES (" + std::to_string(i % 7) +
                ", '" + std::to_string(1700000000000 + i) + "');";
    }
    (void)db::DBPath();
    RunSql(rows +
           "INSERT INTO coloring_session (startColoringTime, endColoringTime) VALUES (1, 2);"
           "COMMIT;");
    const uintmax_t size = std::filesystem::file_size(DataPath());
    {
        // Garbles a page in the middle of the file, the body of the big table.
        std::fstream file(DataPath(), std::ios::in | std::ios::out | std::ios::binary);
        // Integer division rounds the middle down to a multiple of 4096, so one whole block is
        // overwritten rather than parts of two. For a size of 120000, 60000 / 4096 gives 14 and
        // the write starts at 57344.
        file.seekp(static_cast<std::streamoff>(size / 2 / 4096 * 4096));
        file << std::string(4096, '\x5a');
    }
    db::Reset();
    LogCapture log;
    UserActionStatDao actions;
    // The range is wider than the 2000 ids, so the size is the number of rows that were carried
    // over.
    const size_t carried = actions.GetUserStatActions(0, 3000, nullptr).size();
    EXPECT_GT(carried, 1500u);
    // Fewer than 2000 proves that the damage hit the big table; more than 1500 proves that rows
    // beyond the bad page were still reached.
    EXPECT_LT(carried, 2000u);
    EXPECT_EQ(Count("'coloring_session'"), "1");
    EXPECT_TRUE(std::filesystem::exists(DataPath() + ".corrupt"));
    EXPECT_EQ(log.CountContaining(LogType::ERROR, "DATABASE: " + DataPath() + " is "), 1u);
    // Two messages for the two tables that held rows, user_actions and coloring_session.
    EXPECT_EQ(log.CountContaining(LogType::LOG, "DATABASE: carried "), 2u);
    actions.InsertStatAction({3, 1234});
    // The new row is counted on top of those carried over, so later statistics are stored again.
    EXPECT_EQ(actions.GetUserStatActions(0, 5000, nullptr).size(), carried + 1);
    EXPECT_EQ(db::ExecuteQueryWithAnswer("PRAGMA quick_check;"), "ok");
}

// The statements share one connection that writes ahead to a log: another process reading the
// file inside a transaction of its own holds none of them back, and sees the change once its
// transaction is over.
TEST_F(DbTest, StatementsGoOnWhileAnotherProcessReads) {
    EXPECT_EQ(db::ExecuteQueryWithAnswer("PRAGMA journal_mode;"), "wal");
    RunSql("INSERT INTO user_actions (actionId, eventTime) VALUES (1, '2');");
    // A second connection stands in for the other process; SQLite keeps the transactions of the
    // two apart.
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(DataPath().c_str(), &reader), SQLITE_OK);
    const char* read = "SELECT count(*) FROM user_actions;";
    ASSERT_EQ(sqlite3_exec(reader, "BEGIN;", nullptr, nullptr, nullptr), SQLITE_OK);
    // BEGIN takes no lock by itself. The first SELECT is what opens the read transaction, so
    // without it the reader would hold nothing.
    ASSERT_EQ(sqlite3_exec(reader, read, nullptr, nullptr, nullptr), SQLITE_OK);
    // With a rollback journal the open reader would keep this delete from committing; with
    // write-ahead logging it goes through.
    EXPECT_TRUE(db::ExecuteQueryWithoutAnswer("DELETE FROM user_actions;"));
    sqlite3_exec(reader, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_close_v2(reader);
    EXPECT_EQ(Count("user_actions"), "0");
}

// A log left beside a database that is gone belongs to no file the game has: it is not played
// into the copy made in its place.
TEST_F(DbTest, ALogLeftWithoutItsDatabaseIsDropped) {
    ColoringStatDao{}.PutPageAttendance({1, 100, "gone"});
    // Waits for the posted visit to be written, so that the log copied below contains it.
    db::Flush();
    const std::string wal = DataPath() + "-wal";
    ASSERT_TRUE(std::filesystem::exists(wal));
    // Set aside now, because closing the last connection to a database normally makes SQLite
    // remove its log.
    std::filesystem::copy_file(wal, root_ / "kept-wal");
    db::Reset();
    std::filesystem::remove(DataPath());
    // The old log now lies where SQLite would look for the log of the new copy.
    std::filesystem::copy_file(root_ / "kept-wal", wal);

    // A count of 1 would mean that the old visit had been played into the new database.
    EXPECT_EQ(Count("'coloring_visits'"), "0");
    EXPECT_EQ(db::ExecuteQueryWithAnswer("PRAGMA quick_check;"), "ok");
}

TEST_F(DbTest, FailedStatementsLogTheMessageAndTheStatement) {
    LogCapture log;
    // Failures come back as nullopt or false and don't throw, so the caller must check the result.
    EXPECT_FALSE(db::ExecuteQueryWithAnswer("SELECT nope FROM 'user_actions';").has_value());
    EXPECT_FALSE(db::ExecuteQueryWithoutAnswer("DELETE FROM missing;"));
    EXPECT_FALSE(db::GetTable("SELECT * FROM missing;").has_value());
    EXPECT_TRUE(log.Contains(LogType::ERROR,
                             "error: no such column: nope\nSELECT nope FROM 'user_actions';"));
    EXPECT_TRUE(
        log.Contains(LogType::ERROR, "error: no such table: missing\nDELETE FROM missing;"));
    // GetTable reports in a longer form than the other two calls, with the failing SQLite function
    // and the general error text between the message and the statement.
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
    // The params column comes back as bytes even though a text literal was inserted, so readers
    // must expect DbBytes here and not std::string.
    EXPECT_EQ(events->rows[0],
              (DbRow{int64_t{7}, int64_t{3}, DbBytes(params.begin(), params.end())}));

    const std::optional<DbTable> sessions = db::GetTable("SELECT * FROM 'coloring_session';");
    ASSERT_TRUE(sessions.has_value());
    // The id was left out of the insert and assigned as 1. The start time went in as a number and
    // comes back as text, and NULL becomes monostate.
    EXPECT_EQ(sessions->rows.at(0), (DbRow{int64_t{1}, std::string("1"), std::monostate{}}));
    // A NULL answer reads as nullopt, just like a failed query.
    EXPECT_EQ(db::ExecuteQueryWithAnswer("SELECT endColoringTime FROM 'coloring_session';"),
              std::nullopt);
}

TEST_F(DbTest, BoundTextIsStoredAsItStands) {
    // Pasted into the statement, the quote would end the literal early; as a bound value the whole
    // text is plain data.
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
            // Stored while the folder is still writable, so this round starts with one visit under
            // id 1.
            ColoringStatDao{}.PutPageAttendance({1, 100, "stored"});
            db::Reset();
        }
        std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
        // Some users can write regardless of the permissions, and then no failure would occur to
        // test.
        if (std::ofstream(root_ / "data" / "probe")) {
            GTEST_SKIP() << "this user writes into read-only folders";
        }
        LogCapture log;
        ColoringStatDao dao;
        dao.PutPageAttendance({1, 200, "lost"});
        EXPECT_EQ(dao.GetDataFromDB().size(), fileExists ? 1u : 0u);
        EXPECT_GE(log.Count(LogType::ERROR), fileExists ? 1u : 3u);
        // The id moves on even though the visit is lost. With the stored row the DAO starts at 2
        // and ends at 3; without a file it starts at 1 and ends at 2.
        EXPECT_EQ(dao.CurrID(), fileExists ? 3 : 2);
        // The next round has to write into this folder again, and so does the removal of its
        // files.
        std::filesystem::permissions(root_ / "data", std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

}  // namespace game
