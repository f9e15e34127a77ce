/*
 * Checks that StatsStore keeps four kinds of usage records in an SQLite database, each with its
 * sender and the time it was received. Records go in through the store's Add methods, a whole list
 * per call, and are checked through Counts or by reading the file over a second connection. That
 * second connection also prepares situations the store cannot make itself, such as a table that
 * refuses a record or one with an older layout. The tests cover reopening, failed writes, several
 * threads, and rows that are sent twice.
 */
#include "server/StatsStore.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/TemporaryFolder.h"

namespace server {

namespace {

// gtest builds a new fixture for each test, so stats.db does not exist until the test opens a
// store on it or calls Execute.
class ServerStatsStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps gtest from running the test's body, which would have no
        // place for its file.
        ASSERT_FALSE(folder_.path().empty()) << "cannot create a temporary folder";
    }

    std::string path() const { return folder_.File("stats.db"); }

    // A failed read is reported here and gives zero counts, so the test goes on to its own
    // comparison.
    StatsCounts CountsOf(const StatsStore& store) {
        std::string error;
        const std::optional<StatsCounts> counts = store.Counts(error);
        EXPECT_TRUE(counts) << error;
        return counts.value_or(StatsCounts{});
    }

    // The table's rows as "|"-joined texts, straight from the file.
    std::vector<std::string> Rows(const std::string& sql) {
        // A connection of its own shows what reached the file, whatever the store itself would
        // report.
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        std::vector<std::string> rows;
        sqlite3_stmt* statement = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                // SQLite gives a null pointer for a NULL column, which becomes an empty text here;
                // NULL and "" therefore look alike in the result. The text is copied at once
                // because the pointer does not outlive the next step.
                const unsigned char* text = sqlite3_column_text(statement, i);
                row +=
                    (i ? "|" : "") + std::string(text ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
        sqlite3_finalize(statement);
        sqlite3_close(db);
        return rows;
    }

    // Runs one or more statements separated by semicolons, before a store has opened the file or
    // while one has it open.
    void Execute(const std::string& sql) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path().c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
            << sqlite3_errmsg(db);
        sqlite3_close(db);
    }

private:
    TemporaryFolder folder_{"colorbook-stats"};
};

}  // namespace

TEST_F(ServerStatsStoreTest, RowsOfEveryKindSurviveReopeningWithSenderAndTime) {
    std::string error;
    {
        // Goes away at the end of the block without a call to Close, so whatever the next store
        // counts has come from the file.
        StatsStore store;
        ASSERT_TRUE(store.Open(path(), error)) << error;
        ASSERT_TRUE(
            store.AddPageVisits({{2, 1000, "page-7"}, {-1, 1001, ""}}, "dev-a", 5000, error))
            << error;
        ASSERT_TRUE(store.AddUserActions({{19, 1002}}, "dev-b", 5001, error)) << error;
        ASSERT_TRUE(store.AddColoringSessions({{1003, -1}}, "dev-a", 5002, error)) << error;
        // The parameters are stored as one JSON text. The single quote would end an SQL text it
        // was pasted into, and the double quotes need escaping in JSON; both must come back
        // intact. An empty list is stored as [].
        ASSERT_TRUE(store.AddAnalyticsEvents({{5, {"77", "1004", "it's \"x\""}}, {21, {}}}, "dev-c",
                                             5003, error))
            << error;
        // An empty list succeeds and adds no row, which is why userActions is still 1 below.
        ASSERT_TRUE(store.AddUserActions({}, "dev-b", 5004, error)) << error;
    }
    StatsStore reopened;
    ASSERT_TRUE(reopened.Open(path(), error)) << error;
    const StatsCounts counts = CountsOf(reopened);
    EXPECT_EQ(counts.pageVisits, 2);
    EXPECT_EQ(counts.userActions, 1);
    EXPECT_EQ(counts.coloringSessions, 1);
    EXPECT_EQ(counts.analyticsEvents, 2);
    reopened.Close();

    EXPECT_EQ(Rows("SELECT device, receivedMs, category, eventTime, coloringName FROM "
                   "page_visits ORDER BY id"),
              (std::vector<std::string>{"dev-a|5000|2|1000|page-7", "dev-a|5000|-1|1001|"}));
    EXPECT_EQ(Rows("SELECT device, receivedMs, actionId, eventTime FROM user_actions"),
              (std::vector<std::string>{"dev-b|5001|19|1002"}));
    EXPECT_EQ(Rows("SELECT device, receivedMs, startColoringTime, endColoringTime FROM "
                   "coloring_sessions"),
              (std::vector<std::string>{"dev-a|5002|1003|-1"}));
    EXPECT_EQ(Rows("SELECT device, receivedMs, amplitudeEventId, eventParams FROM "
                   "analytics_events ORDER BY id"),
              (std::vector<std::string>{R"(dev-c|5003|5|["77","1004","it's \"x\""])",
                                        "dev-c|5003|21|[]"}));
}

TEST_F(ServerStatsStoreTest, AFailingRecordStoresNoneOfItsList) {
    std::string error;
    StatsStore store;
    ASSERT_TRUE(store.Open(path(), error)) << error;
    // Comes after Open because the trigger needs the table that Open creates. It lets every action
    // through except number 99.
    Execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON user_actions WHEN NEW.actionId = 99 "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END;");

    // The refused record is the second, named record 1 as positions count from 0. The first had
    // gone in before it and has to be taken back, so the count is 0 and not 1.
    EXPECT_FALSE(store.AddUserActions({{1, 1}, {99, 2}, {3, 3}}, "dev", 10, error));
    EXPECT_NE(error.find("cannot store record 1: refused"), std::string::npos) << error;
    EXPECT_EQ(CountsOf(store).userActions, 0);
    // The store stays usable after the failure, and the count of 2 comes from this list alone.
    ASSERT_TRUE(store.AddUserActions({{1, 1}, {3, 3}}, "dev", 11, error)) << error;
    EXPECT_EQ(CountsOf(store).userActions, 2);
}

TEST_F(ServerStatsStoreTest, OpeningFailsWithTheReason) {
    std::string error;
    StatsStore store;
    EXPECT_FALSE(store.Open("/nonexistent-colorbook-dir/stats.db", error));
    // Looking backwards from position 0 can match only at the start, so this tests how the message
    // begins and leaves the rest to SQLite.
    EXPECT_EQ(
        error.rfind("cannot open the statistics database /nonexistent-colorbook-dir/stats.db: ", 0),
        0u)
        << error;
    EXPECT_FALSE(store.isOpen());

    // The unnamed stream is closed at the end of this statement, so the text is on disk before
    // Open. SQLite opens such a file without complaint and notices the wrong format at the first
    // real access, hence the other message.
    std::ofstream(path()) << "this is not a database, only some text that is long enough";
    EXPECT_FALSE(store.Open(path(), error));
    EXPECT_NE(error.find("cannot prepare the statistics database"), std::string::npos) << error;
    EXPECT_FALSE(store.isOpen());

    // A store whose opening failed refuses both writing and counting with a reason of its own.
    EXPECT_FALSE(store.AddPageVisits({{1, 1, "p"}}, "dev", 1, error));
    EXPECT_EQ(error, "the statistics database is not open");
    EXPECT_FALSE(store.Counts(error));
    EXPECT_EQ(error, "the statistics database is not open");
}

TEST_F(ServerStatsStoreTest, InMemoryStoreStartsEmptyAndTakesWritersOnSeveralThreads) {
    std::string error;
    StatsStore store;
    ASSERT_TRUE(store.Open(StatsStore::kInMemory, error)) << error;
    EXPECT_EQ(CountsOf(store).analyticsEvents, 0);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        // The store is shared by reference, but t is copied since the loop goes on changing it.
        // Each thread has its own error text, as a shared one would be written by several threads
        // at once.
        writers.emplace_back([&store, t] {
            std::string threadError;
            for (int i = 0; i < 25; ++i) {
                EXPECT_TRUE(store.AddAnalyticsEvents({{t, {"a"}}, {i, {}}}, "dev", i, threadError))
                    << threadError;
            }
        });
    }
    for (std::thread& writer : writers) {
        writer.join();
    }
    // 4 threads times 25 calls times 2 events makes 200: nothing is lost, and alike events sent
    // without row numbers are all kept.
    EXPECT_EQ(CountsOf(store).analyticsEvents, 200);
}

// The game sends a batch of stored rows again when the answer to it was lost with the link; records
// sent as they happened carry no rows and are all kept, alike or not.
TEST_F(ServerStatsStoreTest, ARowSentAgainIsStoredOnce) {
    std::string error;
    StatsStore store;
    ASSERT_TRUE(store.Open(path(), error)) << error;
    // The second round repeats the first with another receiving time, so that time cannot be part
    // of what makes a row the same.
    for (int time = 0; time < 2; ++time) {
        ASSERT_TRUE(
            store.AddPageVisits({{1, 100, "p"}, {1, 101, "p"}}, "dev", time, error, {4, 5}));
        // The last argument gives one row number for each record of the list.
        ASSERT_TRUE(store.AddUserActions({{3, 100}}, "dev", time, error, {4}));
        ASSERT_TRUE(store.AddColoringSessions({{100, 200}}, "dev", time, error, {4}));
        ASSERT_TRUE(store.AddAnalyticsEvents({{5, {"1", "2"}}}, "dev", time, error, {4}));
        ASSERT_TRUE(store.AddUserActions({{7, 100}}, "dev", time, error));
    }
    // The same row of another device, or a row number used again for another record.
    ASSERT_TRUE(store.AddUserActions({{3, 100}}, "other device", 0, error, {4}));
    // Same device and same row 4, but the event time is 900 instead of 100, so this is another
    // record and is kept.
    ASSERT_TRUE(store.AddUserActions({{3, 900}}, "dev", 0, error, {4}));
    const StatsCounts counts = CountsOf(store);
    EXPECT_EQ(counts.pageVisits, 2);
    // One for row 4 sent twice, two for the action sent twice without a row, and two for the other
    // device and the reused number.
    EXPECT_EQ(counts.userActions, 1 + 2 + 2);
    EXPECT_EQ(counts.coloringSessions, 1);
    EXPECT_EQ(counts.analyticsEvents, 1);
}

// A file written before the rows were kept opens, keeps its records and takes new ones.
TEST_F(ServerStatsStoreTest, AnOlderFileGetsTheRowColumn) {
    // The two old records are exactly alike and have no row number; opening must neither fail on
    // them nor merge them.
    Execute(
        "CREATE TABLE user_actions (id INTEGER PRIMARY KEY, device TEXT NOT NULL, receivedMs "
        "INTEGER NOT NULL, actionId INTEGER NOT NULL, eventTime INTEGER NOT NULL);"
        "INSERT INTO user_actions (device, receivedMs, actionId, eventTime) VALUES "
        "('dev', 1, 3, 100), ('dev', 1, 3, 100);");
    std::string error;
    StatsStore store;
    ASSERT_TRUE(store.Open(path(), error)) << error;
    ASSERT_TRUE(store.AddUserActions({{3, 100}}, "dev", 2, error, {1}));
    ASSERT_TRUE(store.AddUserActions({{3, 100}}, "dev", 3, error, {1}));
    // Two old records and one new one. The new record equals the old ones in device, action and
    // time but still counts, while its second sending adds nothing.
    EXPECT_EQ(CountsOf(store).userActions, 3);
}

}  // namespace server
