/*
 * Stores batches of usage records in SQLite and counts what is kept. Open prepares the tables, a
 * column older files lack and the unique indexes, and publishes the connection in db_ once all of
 * that has worked. The four Add methods differ in their SQL and in the fields they bind; InsertAll
 * does the shared work under the lock, in one transaction. Repeated records are dropped by the
 * unique indexes together with INSERT OR IGNORE, not by a lookup beforehand.
 */
#include "server/StatsStore.h"

#include <sqlite3.h>

#include "engine/platform/JsonMapper.h"
#include "server/SqliteStatement.h"
#include "server/SqliteTransaction.h"

namespace server {

namespace {

// IF NOT EXISTS leaves an existing table exactly as it is, so a column added here does not reach
// older files; Open has to add it with ALTER TABLE, as it does for clientRow.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS page_visits (id INTEGER PRIMARY KEY, device TEXT NOT NULL, "
    "receivedMs INTEGER NOT NULL, category INTEGER NOT NULL, eventTime INTEGER NOT NULL, "
    "coloringName TEXT NOT NULL, clientRow INTEGER);"
    "CREATE TABLE IF NOT EXISTS user_actions (id INTEGER PRIMARY KEY, device TEXT NOT NULL, "
    "receivedMs INTEGER NOT NULL, actionId INTEGER NOT NULL, eventTime INTEGER NOT NULL, "
    "clientRow INTEGER);"
    "CREATE TABLE IF NOT EXISTS coloring_sessions (id INTEGER PRIMARY KEY, device TEXT NOT NULL, "
    "receivedMs INTEGER NOT NULL, startColoringTime INTEGER NOT NULL, "
    "endColoringTime INTEGER NOT NULL, clientRow INTEGER);"
    "CREATE TABLE IF NOT EXISTS analytics_events (id INTEGER PRIMARY KEY, device TEXT NOT NULL, "
    "receivedMs INTEGER NOT NULL, amplitudeEventId INTEGER NOT NULL, "
    "eventParams TEXT NOT NULL, clientRow INTEGER);";

// The sender's row of each record, and one record a row: a record is only kept again when it
// comes from a row not seen, or is sent as it happened (no row, which never equals another).
constexpr const char* kTables[] = {"page_visits", "user_actions", "coloring_sessions",
                                   "analytics_events"};
// receivedMs is left out of the indexes, because a batch sent again arrives at a later time and
// must still match. For example, action 4 at time 900 from row 7 of one device is kept once
// however often it arrives, while the same row 7 with time 901 is a new record. With a NULL
// clientRow both copies are kept, since SQLite treats NULLs in a unique index as distinct.
constexpr const char* kOnceEach =
    "CREATE UNIQUE INDEX IF NOT EXISTS page_visits_once ON page_visits "
    "(device, clientRow, category, eventTime, coloringName);"
    "CREATE UNIQUE INDEX IF NOT EXISTS user_actions_once ON user_actions "
    "(device, clientRow, actionId, eventTime);"
    "CREATE UNIQUE INDEX IF NOT EXISTS coloring_sessions_once ON coloring_sessions "
    "(device, clientRow, startColoringTime, endColoringTime);"
    "CREATE UNIQUE INDEX IF NOT EXISTS analytics_events_once ON analytics_events "
    "(device, clientRow, amplitudeEventId, eventParams);";

// Another server process may hold the file for a moment.
constexpr int kBusyTimeoutMs = 2000;

}  // namespace

StatsStore::~StatsStore() {
    Close();
}

bool StatsStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    // The old connection goes first, so a failed reopening leaves the store closed and not on its
    // former database.
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? SqliteStatement::Reason(db, "cannot open the statistics database " + path)
                   : "cannot open the statistics database " + path + ": out of memory";
        // SQLite usually hands back a connection even when opening fails, and it must be closed
        // all the same; closing null does nothing.
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    bool prepared = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    // A file from before rows were kept gets the column; its older records have none.
    for (const char* table : kTables) {
        // The probe is compiled but never stepped: preparing it fails when the table has no such
        // column, which is the whole test.
        const std::string probe = std::string("SELECT clientRow FROM ") + table + " LIMIT 0";
        // The temporary statement is finalized at the end of this condition, before ALTER TABLE
        // runs. Testing prepared first skips the remaining tables after a failure, so SQLite's
        // message still describes that failure.
        if (prepared && !SqliteStatement(db, probe.c_str()).prepared()) {
            const std::string add =
                std::string("ALTER TABLE ") + table + " ADD COLUMN clientRow INTEGER";
            prepared = sqlite3_exec(db, add.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    // The indexes name clientRow, so they can be created only after the loop has added it to older
    // tables.
    prepared = prepared && sqlite3_exec(db, kOnceEach, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!prepared) {
        // The message belongs to the connection, so it is read before the close.
        error = SqliteStatement::Reason(db, "cannot prepare the statistics database " + path);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void StatsStore::Close() {
    std::lock_guard lock(mutex_);
    // Closing a null connection is a no-op, which makes a second Close, or the destructor after
    // Close, harmless.
    sqlite3_close(db_);
    db_ = nullptr;
}

bool StatsStore::isOpen() const {
    std::lock_guard lock(mutex_);
    return db_ != nullptr;
}

bool StatsStore::AddPageVisits(const std::vector<protocol::PageAttendanceModel>& visits,
                               const std::string& device, int64_t receivedMs, std::string& error,
                               const std::vector<int64_t>& rows) {
    // ?1 and ?2 are bound by InsertAll and the numbers from ?3 on by the lambda, so the SQL and
    // the bind calls must change together. :row takes the next free number, 6 here and 5 in the
    // other three statements, and is therefore looked up by name.
    return InsertAll(
        "INSERT OR IGNORE INTO page_visits (device, receivedMs, category, eventTime, coloringName, "
        "clientRow) VALUES (?1, ?2, ?3, ?4, ?5, :row)",
        visits.size(),
        [&](sqlite3_stmt* statement, size_t i) {
            return SqliteStatement::BindInt(statement, 3, visits[i].category) &&
                   SqliteStatement::BindInt(statement, 4, visits[i].eventTime) &&
                   SqliteStatement::BindText(statement, 5, visits[i].coloringName);
        },
        device, receivedMs, rows, error);
}

bool StatsStore::AddUserActions(const std::vector<protocol::UserStatActionModel>& actions,
                                const std::string& device, int64_t receivedMs, std::string& error,
                                const std::vector<int64_t>& rows) {
    return InsertAll(
        "INSERT OR IGNORE INTO user_actions (device, receivedMs, actionId, eventTime, clientRow) "
        "VALUES (?1, ?2, ?3, ?4, :row)",
        actions.size(),
        [&](sqlite3_stmt* statement, size_t i) {
            return SqliteStatement::BindInt(statement, 3, actions[i].actionId) &&
                   SqliteStatement::BindInt(statement, 4, actions[i].eventTime);
        },
        device, receivedMs, rows, error);
}

bool StatsStore::AddColoringSessions(
    const std::vector<protocol::UserColoringSessionModel>& sessions, const std::string& device,
    int64_t receivedMs, std::string& error, const std::vector<int64_t>& rows) {
    return InsertAll(
        "INSERT OR IGNORE INTO coloring_sessions (device, receivedMs, startColoringTime, "
        "endColoringTime, clientRow) VALUES (?1, ?2, ?3, ?4, :row)",
        sessions.size(),
        [&](sqlite3_stmt* statement, size_t i) {
            return SqliteStatement::BindInt(statement, 3, sessions[i].startColoringTime) &&
                   SqliteStatement::BindInt(statement, 4, sessions[i].endColoringTime);
        },
        device, receivedMs, rows, error);
}

bool StatsStore::AddAnalyticsEvents(const std::vector<protocol::AmplitudeEventView>& events,
                                    const std::string& device, int64_t receivedMs,
                                    std::string& error, const std::vector<int64_t>& rows) {
    return InsertAll(
        "INSERT OR IGNORE INTO analytics_events (device, receivedMs, amplitudeEventId, "
        "eventParams, clientRow) VALUES (?1, ?2, ?3, ?4, :row)",
        events.size(),
        [&](sqlite3_stmt* statement, size_t i) {
            // The parameters keep their order and count as one JSON array.
            return SqliteStatement::BindInt(statement, 3, events[i].amplitudeEventId) &&
                   SqliteStatement::BindText(statement, 4,
                                             engine::JsonMapper::ToText(events[i].eventParams));
        },
        device, receivedMs, rows, error);
}

// One SELECT reads the four totals, so they describe the same state of the file even if another
// process is writing. A SELECT of scalar subqueries gives exactly one row, with zeros for empty
// tables.
std::optional<StatsCounts> StatsStore::Counts(std::string& error) const {
    std::lock_guard lock(mutex_);
    if (!db_) {
        error = "the statistics database is not open";
        return std::nullopt;
    }
    SqliteStatement count(
        db_,
        "SELECT (SELECT count(*) FROM page_visits), (SELECT count(*) FROM "
        "user_actions), (SELECT count(*) FROM coloring_sessions), (SELECT count(*) "
        "FROM analytics_events)");
    if (!count.prepared() || sqlite3_step(count.handle()) != SQLITE_ROW) {
        error = SqliteStatement::Reason(db_, "cannot count the statistics");
        return std::nullopt;
    }
    // The column numbers follow the order of the subqueries above.
    StatsCounts counts;
    counts.pageVisits = sqlite3_column_int64(count.handle(), 0);
    counts.userActions = sqlite3_column_int64(count.handle(), 1);
    counts.coloringSessions = sqlite3_column_int64(count.handle(), 2);
    counts.analyticsEvents = sqlite3_column_int64(count.handle(), 3);
    return counts;
}

// Runs one prepared INSERT for count records. An early return finalizes the statement, rolls back
// and then releases the lock, because locals are destroyed in reverse order; error is filled
// before that, while SQLite's message is still the one for the failure. An empty batch commits
// nothing and succeeds.
bool StatsStore::InsertAll(const char* sql, size_t count, const BindRecord& bind,
                           const std::string& device, int64_t receivedMs,
                           const std::vector<int64_t>& rows, std::string& error) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        error = "the statistics database is not open";
        return false;
    }
    // Taking the write lock at the start makes a busy file show up here, after the busy timeout,
    // and not halfway through the records.
    SqliteTransaction transaction(db_);
    if (!transaction.begun()) {
        error = SqliteStatement::Reason(db_, "cannot begin storing statistics");
        return false;
    }
    SqliteStatement insert(db_, sql);
    if (!insert.prepared()) {
        error = SqliteStatement::Reason(db_, "cannot prepare storing statistics");
        return false;
    }
    // Bindings survive sqlite3_reset, so the sender's two values are bound once.
    if (!SqliteStatement::BindText(insert.handle(), 1, device) ||
        !SqliteStatement::BindInt(insert.handle(), 2, receivedMs)) {
        error = SqliteStatement::Reason(db_, "cannot bind the sender");
        return false;
    }
    const int row = sqlite3_bind_parameter_index(insert.handle(), ":row");
    for (size_t i = 0; i < count; ++i) {
        // Records beyond the end of rows get NULL. It has to be bound explicitly, as the previous
        // value would survive the reset: with rows {41} and two records, record 1 would otherwise
        // be stored under row 41 too.
        const bool rowBound = i < rows.size()
                                  ? SqliteStatement::BindInt(insert.handle(), row, rows[i])
                                  : sqlite3_bind_null(insert.handle(), row) == SQLITE_OK;
        if (!rowBound || !bind(insert.handle(), i)) {
            error = SqliteStatement::Reason(db_, "cannot bind record " + std::to_string(i));
            return false;
        }
        // An ignored duplicate also ends in SQLITE_DONE, so a batch sent again reports success and
        // the sender can stop repeating it.
        if (sqlite3_step(insert.handle()) != SQLITE_DONE) {
            error = SqliteStatement::Reason(db_, "cannot store record " + std::to_string(i));
            return false;
        }
        // A statement that has been stepped refuses new bindings until it is reset.
        sqlite3_reset(insert.handle());
    }
    // Nothing is kept until this succeeds; on failure the transaction's destructor rolls the whole
    // batch back.
    if (!transaction.Commit()) {
        error = SqliteStatement::Reason(db_, "cannot commit the statistics");
        return false;
    }
    return true;
}

}  // namespace server
