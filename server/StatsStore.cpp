#include "server/StatsStore.h"

#include <sqlite3.h>

#include "engine/platform/JsonMapper.h"

namespace server {

namespace {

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

class Statement {
public:
    Statement(sqlite3* db, const char* sql)
        : rc_(sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr)) {}
    ~Statement() { sqlite3_finalize(handle_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool prepared() const { return rc_ == SQLITE_OK && handle_ != nullptr; }
    sqlite3_stmt* handle() const { return handle_; }

private:
    sqlite3_stmt* handle_ = nullptr;
    const int rc_;
};

// Rolls back unless committed, so that an early return or an exception stores nothing.
class Transaction {
public:
    explicit Transaction(sqlite3* db)
        : db_(db),
          begun_(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {}
    ~Transaction() {
        if (begun_ && !committed_) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    bool begun() const { return begun_; }
    bool Commit() {
        committed_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        return committed_;
    }

private:
    sqlite3* const db_;
    const bool begun_;
    bool committed_ = false;
};

bool BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool BindInt(sqlite3_stmt* statement, int index, int64_t value) {
    return sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
}

std::string Reason(sqlite3* db, const std::string& what) {
    return what + ": " + sqlite3_errmsg(db);
}

}  // namespace

StatsStore::~StatsStore() {
    Close();
}

bool StatsStore::Open(const std::string& path, std::string& error) {
    std::lock_guard lock(mutex_);
    if (db_) {
        sqlite3_close(db_);
        db_ = nullptr;
    }
    sqlite3* db = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.c_str(), &db, flags, nullptr) != SQLITE_OK) {
        error = db ? Reason(db, "cannot open the statistics database " + path)
                   : "cannot open the statistics database " + path + ": out of memory";
        sqlite3_close(db);
        return false;
    }
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    bool prepared = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK;
    // A file from before rows were kept gets the column; its older records have none.
    for (const char* table : kTables) {
        const std::string probe = std::string("SELECT clientRow FROM ") + table + " LIMIT 0";
        if (prepared && !Statement(db, probe.c_str()).prepared()) {
            const std::string add =
                std::string("ALTER TABLE ") + table + " ADD COLUMN clientRow INTEGER";
            prepared = sqlite3_exec(db, add.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    prepared = prepared && sqlite3_exec(db, kOnceEach, nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!prepared) {
        error = Reason(db, "cannot prepare the statistics database " + path);
        sqlite3_close(db);
        return false;
    }
    db_ = db;
    return true;
}

void StatsStore::Close() {
    std::lock_guard lock(mutex_);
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
    return InsertAll(
        "INSERT OR IGNORE INTO page_visits (device, receivedMs, category, eventTime, coloringName, "
        "clientRow) VALUES (?1, ?2, ?3, ?4, ?5, :row)",
        visits.size(),
        [&](sqlite3_stmt* statement, size_t i) {
            return BindInt(statement, 3, visits[i].category) &&
                   BindInt(statement, 4, visits[i].eventTime) &&
                   BindText(statement, 5, visits[i].coloringName);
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
            return BindInt(statement, 3, actions[i].actionId) &&
                   BindInt(statement, 4, actions[i].eventTime);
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
            return BindInt(statement, 3, sessions[i].startColoringTime) &&
                   BindInt(statement, 4, sessions[i].endColoringTime);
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
            return BindInt(statement, 3, events[i].amplitudeEventId) &&
                   BindText(statement, 4, engine::JsonMapper::ToText(events[i].eventParams));
        },
        device, receivedMs, rows, error);
}

std::optional<StatsCounts> StatsStore::Counts(std::string& error) const {
    std::lock_guard lock(mutex_);
    if (!db_) {
        error = "the statistics database is not open";
        return std::nullopt;
    }
    Statement count(db_,
                    "SELECT (SELECT count(*) FROM page_visits), (SELECT count(*) FROM "
                    "user_actions), (SELECT count(*) FROM coloring_sessions), (SELECT count(*) "
                    "FROM analytics_events)");
    if (!count.prepared() || sqlite3_step(count.handle()) != SQLITE_ROW) {
        error = Reason(db_, "cannot count the statistics");
        return std::nullopt;
    }
    StatsCounts counts;
    counts.pageVisits = sqlite3_column_int64(count.handle(), 0);
    counts.userActions = sqlite3_column_int64(count.handle(), 1);
    counts.coloringSessions = sqlite3_column_int64(count.handle(), 2);
    counts.analyticsEvents = sqlite3_column_int64(count.handle(), 3);
    return counts;
}

bool StatsStore::InsertAll(const char* sql, size_t count, const BindRecord& bind,
                           const std::string& device, int64_t receivedMs,
                           const std::vector<int64_t>& rows, std::string& error) {
    std::lock_guard lock(mutex_);
    if (!db_) {
        error = "the statistics database is not open";
        return false;
    }
    Transaction transaction(db_);
    if (!transaction.begun()) {
        error = Reason(db_, "cannot begin storing statistics");
        return false;
    }
    Statement insert(db_, sql);
    if (!insert.prepared()) {
        error = Reason(db_, "cannot prepare storing statistics");
        return false;
    }
    // Bindings survive sqlite3_reset, so the sender's two values are bound once.
    if (!BindText(insert.handle(), 1, device) || !BindInt(insert.handle(), 2, receivedMs)) {
        error = Reason(db_, "cannot bind the sender");
        return false;
    }
    const int row = sqlite3_bind_parameter_index(insert.handle(), ":row");
    for (size_t i = 0; i < count; ++i) {
        const bool rowBound = i < rows.size()
                                  ? BindInt(insert.handle(), row, rows[i])
                                  : sqlite3_bind_null(insert.handle(), row) == SQLITE_OK;
        if (!rowBound || !bind(insert.handle(), i)) {
            error = Reason(db_, "cannot bind record " + std::to_string(i));
            return false;
        }
        if (sqlite3_step(insert.handle()) != SQLITE_DONE) {
            error = Reason(db_, "cannot store record " + std::to_string(i));
            return false;
        }
        sqlite3_reset(insert.handle());
    }
    if (!transaction.Commit()) {
        error = Reason(db_, "cannot commit the statistics");
        return false;
    }
    return true;
}

}  // namespace server
