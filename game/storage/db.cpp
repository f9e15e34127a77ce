/*
 * Runs SQL text against the game's SQLite file and turns the results into DbTable values. Public
 * calls enter DbWorker::RunNow, prepare the file once through Initialise and pass the query to
 * Run, which picks a connection and leaves the statements to Step. The path, the initialised flag
 * and the shared connection are static state, changed only while the worker's slot is held.
 * Because RunNow nests, these functions can call one another inside a job or a transaction without
 * waiting for themselves. Failures travel back as a Failure value and are logged by the outer
 * call, which then reports no result or false.
 */
#include "game/storage/db.h"

#include <sqlite3.h>

#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/storage/CreateSchemaStorage.h"
#include "game/storage/DatabaseRescue.h"
#include "game/storage/DbWorker.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// SQLite gives a declared type only for a result that comes straight from a table column; an
// expression gives null and so counts as not BLOB. The comparison ignores case but needs the whole
// word.
bool IsBlobColumn(sqlite3_stmt* statement, int column) {
    const char* declared = sqlite3_column_decltype(statement, column);
    return declared != nullptr && sqlite3_stricmp(declared, "BLOB") == 0;
}

// Chooses the variant by the kind of the stored value, since SQLite lets one column hold different
// kinds in different rows. Text and bytes are copied because SQLite's pointer is good only until
// the statement moves on or is finalized.
DbValue ReadColumn(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
        case SQLITE_INTEGER:
            return static_cast<int64_t>(sqlite3_column_int64(statement, column));
        case SQLITE_FLOAT:
            return sqlite3_column_double(statement, column);
        case SQLITE_TEXT:
        case SQLITE_BLOB: {
            // Text stored in a BLOB column still reads back as bytes.
            const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(statement, column));
            const auto size = static_cast<size_t>(sqlite3_column_bytes(statement, column));
            if (sqlite3_column_type(statement, column) == SQLITE_BLOB ||
                IsBlobColumn(statement, column)) {
                // SQLite returns a null pointer for a blob of length zero, which must become empty
                // bytes and not NULL.
                return data == nullptr ? DbBytes{} : DbBytes(data, data + size);
            }
            return data == nullptr ? std::string{}
                                   : std::string(reinterpret_cast<const char*>(data), size);
        }
        default:
            return std::monostate{};
    }
}

// Returns SQLite's result code. The index counts from 1, as SQLite numbers its parameters.
// SQLITE_TRANSIENT makes SQLite take its own copy of text and bytes, so the value need not outlive
// the call.
int Bind(sqlite3_stmt* statement, int index, const DbValue& value) {
    if (const auto* integer = std::get_if<int64_t>(&value)) {
        return sqlite3_bind_int64(statement, index, *integer);
    }
    if (const auto* real = std::get_if<double>(&value)) {
        return sqlite3_bind_double(statement, index, *real);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        return sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT,
                                   SQLITE_UTF8);
    }
    if (const auto* bytes = std::get_if<DbBytes>(&value)) {
        return sqlite3_bind_blob64(statement, index, bytes->data(), bytes->size(),
                                   SQLITE_TRANSIENT);
    }
    return sqlite3_bind_null(statement, index);
}

}  // namespace

// Prepares the database first, so the path is set even when this is the first call. The reference
// is to the shared string, which Reset empties; a caller that keeps the path across a Reset needs
// a copy.
const std::string& db::DBPath() {
    DbWorker::RunNow([] { Initialise(); });
    return dbPath;
}

std::string db::GetDatabasePath() {
    return (engine::Paths::dataFolder() / fileName).string();
}

// Puts the packaged database at the given path, replacing a file already there, or builds an empty
// one from the schema when the package has none. It must finish before the shared connection is
// opened on that path, which holds in Initialise because Run opens the connection only at the
// first statement.
void db::UnpackDatabase(const std::string& toPath) {
    const fs::path packaged = engine::Paths::packageFolder() / fileName;
    std::error_code ec;
    if (!fs::is_regular_file(packaged, ec)) {
        engine::Log::Warning("DATABASE: no packaged " + packaged.string() +
                             ", creating the database from the schema");
        CreateTablesIfNotExist(toPath);
        return;
    }
    if (!fs::copy_file(packaged, toPath, fs::copy_options::overwrite_existing, ec)) {
        engine::Log::Error("DATABASE: cannot copy " + packaged.string() + " to " + toPath + ": " +
                           ec.message());
    }
}

void db::CreateTablesIfNotExist(const std::string& path) {
    DbWorker::RunNow([&path] {
        for (std::string_view chema : CreateSchemaStorage::chemas) {
            DbTable table;
            if (const std::optional<Failure> failure = Run(path, chema, {}, table)) {
                engine::Log::Error(">>>>> DATABASE: CREATE IF NOT EXIST ERROR <<<<<");
                engine::Log::Error(failure->message + "\n" + std::string(chema));
                // One refused statement does not stop the others, so the remaining tables are
                // still created.
                continue;
            }
            // A schema statement normally returns no rows; if one does answer with text in its
            // first field, that text is logged.
            const bool answered = !table.rows.empty() && !table.rows.front().empty();
            const auto* text =
                answered ? std::get_if<std::string>(&table.rows.front().front()) : nullptr;
            if (text != nullptr && !text->empty()) {
                engine::Log::Warning(*text);
            }
        }
    });
}

// Returns the first field of the first row as text. A failure, an empty result and a NULL field
// all give nullopt, so the caller cannot tell them apart. A REAL goes through std::to_string and
// gets six decimals: 0.5 becomes "0.500000".
std::optional<std::string> db::ExecuteQueryWithAnswer(std::string_view query) {
    std::optional<DbValue> value;
    DbWorker::RunNow([&] {
        Initialise();
        DbTable table;
        if (const std::optional<Failure> failure = Run(dbPath, query, {}, table)) {
            LogFailure(*failure, query);
        } else if (!table.rows.empty() && !table.rows.front().empty()) {
            value = std::move(table.rows.front().front());
        }
    });
    if (!value) {
        return std::nullopt;
    }
    if (const auto* integer = std::get_if<int64_t>(&*value)) {
        return std::to_string(*integer);
    }
    if (const auto* real = std::get_if<double>(&*value)) {
        return std::to_string(*real);
    }
    if (const auto* text = std::get_if<std::string>(&*value)) {
        return *text;
    }
    if (const auto* bytes = std::get_if<DbBytes>(&*value)) {
        return std::string(bytes->begin(), bytes->end());
    }
    return std::nullopt;
}

bool db::ExecuteQueryWithoutAnswer(std::string_view query) {
    return Execute(query, {});
}

bool db::Execute(std::string_view query, const std::vector<DbValue>& params) {
    // Stays false unless Run reports no failure, which also covers work that ends in an exception,
    // since the worker catches it and returns normally.
    bool done = false;
    DbWorker::RunNow([&] {
        Initialise();
        DbTable table;
        if (const std::optional<Failure> failure = Run(dbPath, query, params, table)) {
            LogFailure(*failure, query);
        } else {
            done = true;
        }
    });
    return done;
}

// A query that matches nothing gives a table with column names and no rows; nullopt means that the
// query failed.
std::optional<DbTable> db::GetTable(std::string_view query) {
    std::optional<DbTable> result;
    DbWorker::RunNow([&] {
        Initialise();
        DbTable table;
        if (const std::optional<Failure> failure = Run(dbPath, query, {}, table)) {
            engine::Log::Error("error: " + failure->message + "\nsqlite3\n" + failure->operation +
                               "\nhttps://www.sqlite.org/rescode.html\n" +
                               sqlite3_errstr(failure->code) + "\n" + std::string(query));
        } else {
            result = std::move(table);
        }
    });
    return result;
}

void db::ExecuteLater(std::string query, std::vector<DbValue> params) {
    // The closure owns the text and the values, because the caller's copies may be gone when the
    // job runs. The result of Execute is dropped, so a failed statement shows only in the log.
    Post([query = std::move(query), params = std::move(params)] { Execute(query, params); });
}

void db::Post(std::function<void()> job) {
    // The file is prepared here, on the caller's thread, so that the storage thread never looks
    // at the data folder, which the caller may change.
    if (!initialised) {
        DbWorker::RunNow([] { Initialise(); });
    }
    DbWorker::Post(std::move(job));
}

// Holds the worker's slot from BEGIN to COMMIT, so no posted job can slip its statements into the
// transaction, while queries made by work run at once on the same connection. SQLite refuses a
// BEGIN inside an open transaction; begun is then false, and a nested call leaves the commit to
// the outer one.
void db::InTransaction(const std::function<void()>& work) {
    DbWorker::RunNow([&work] {
        const bool begun = ExecuteQueryWithoutAnswer("BEGIN;");
        work();
        if (begun && !ExecuteQueryWithoutAnswer("COMMIT;")) {
            ExecuteQueryWithoutAnswer("ROLLBACK;");
        }
    });
}

void db::Flush() {
    DbWorker::Flush();
}

void db::Reset() {
    // Jobs posted earlier finish on the old connection first. The next call that needs the
    // database runs Initialise again and works out the path afresh.
    DbWorker::RunNow([] {
        CloseConnection(connection_);
        connection_ = nullptr;
        initialised = false;
        dbPath.clear();
    });
}

void db::Initialise() {
    if (initialised) {
        return;
    }
    // Set before the work below, together with dbPath: the calls it makes come back to Run, which
    // uses the shared connection only when both are in place.
    initialised = true;
    dbPath = GetDatabasePath();
    std::string aside;
    switch (DatabaseRescue::Check(dbPath, aside)) {
        case DatabaseRescue::Verdict::kSound:
            CreateTablesIfNotExist(dbPath);
            break;
        case DatabaseRescue::Verdict::kMissing:
            UnpackDatabase(dbPath);
            break;
        case DatabaseRescue::Verdict::kSetAside:
            UnpackDatabase(dbPath);
            // The rows need their tables, so the replacement file has to be in place before they
            // are carried over.
            DatabaseRescue::CarryOver(aside, dbPath);
            break;
    }
}

// Statements for the game's own file share one connection, opened at first use and kept until
// Reset. Another path gets a connection of its own that is closed before returning. The table may
// hold rows read before a failure, so callers use it only when no failure comes back.
std::optional<db::Failure> db::Run(const std::string& path, std::string_view query,
                                   const std::vector<DbValue>& params, DbTable& table) {
    Failure failure;
    if (initialised && path == dbPath) {
        if (connection_ == nullptr) {
            connection_ = OpenConnection(path, failure);
            if (connection_ == nullptr) {
                return failure;
            }
            // Writers append to the log and readers never wait for them; a commit survives a
            // killed process without waiting for the disk.
            sqlite3_exec(connection_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                         nullptr, nullptr, nullptr);
        }
        return Step(connection_, query, params, table);
    }
    sqlite3* connection = OpenConnection(path, failure);
    if (connection == nullptr) {
        return failure;
    }
    std::optional<Failure> result = Step(connection, query, params, table);
    CloseConnection(connection);
    return result;
}

// Works through the statements in the text one by one, binding, stepping and finalizing each, and
// stops at the first failure. Statements that already ran are not undone unless a transaction
// surrounds them. For "SELECT 1; SELECT 2;" both run, but the table holds only the 1.
std::optional<db::Failure> db::Step(sqlite3* connection, std::string_view query,
                                    const std::vector<DbValue>& params, DbTable& table) {
    Failure failure;
    const auto fail = [&](std::string operation, int code) {
        // Copies the message at once, because the next SQLite call on this connection may replace
        // it; finalizing comes later for that reason.
        failure = {code, sqlite3_errmsg(connection), std::move(operation)};
    };
    const char* rest = query.data();
    const char* end = query.data() + query.size();
    bool failed = false;
    // Only the first statement that yields columns fills the table; later ones just run.
    bool collecting = true;
    while (!failed && rest < end) {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        int rc =
            sqlite3_prepare_v2(connection, rest, static_cast<int>(end - rest), &statement, &tail);
        // SQLite compiles one statement per call and sets tail just past it, which is where the
        // next round starts.
        rest = tail;
        if (rc != SQLITE_OK) {
            fail("sqlite3_prepare_v2", rc);
            failed = true;
            break;
        }
        // Only blanks or comments were left: a query ending in " ; " has one space after its
        // semicolon, which compiles to no statement.
        if (statement == nullptr) {
            break;
        }
        const int count = sqlite3_bind_parameter_count(statement);
        for (int i = 0; i < count && !failed; ++i) {
            const auto index = static_cast<size_t>(i);
            // Each statement takes its values from the start of params. Placeholders beyond the
            // list are bound as NULL: with three placeholders and two values the third is NULL.
            // Surplus values are ignored.
            rc = Bind(statement, i + 1, index < params.size() ? params[index] : DbValue{});
            if (rc != SQLITE_OK) {
                fail("sqlite3_bind", rc);
                failed = true;
            }
        }
        const int columns = sqlite3_column_count(statement);
        if (collecting && columns > 0) {
            for (int c = 0; c < columns; ++c) {
                const char* name = sqlite3_column_name(statement, c);
                table.columns.emplace_back(name != nullptr ? name : "");
            }
        }
        while (!failed && (rc = sqlite3_step(statement)) == SQLITE_ROW) {
            // Rows of a later statement are stepped over but not kept, so that the statement still
            // runs to its end.
            if (!collecting) {
                continue;
            }
            DbRow row;
            row.reserve(static_cast<size_t>(columns));
            for (int c = 0; c < columns; ++c) {
                row.push_back(ReadColumn(statement, c));
            }
            table.rows.push_back(std::move(row));
        }
        if (!failed && rc != SQLITE_DONE) {
            fail("sqlite3_step", rc);
            failed = true;
        }
        sqlite3_finalize(statement);
        // The first statement with columns ends the collecting even if it returned no rows;
        // otherwise a later one would add its columns to the same table.
        collecting = collecting && columns == 0;
    }
    return failed ? std::optional<Failure>(failure) : std::nullopt;
}

// Creates the file when it is absent and refuses a path that is a symbolic link. Returns null with
// failure filled in when opening fails; otherwise the caller owns the connection and closes it
// with CloseConnection.
sqlite3* db::OpenConnection(const std::string& path, Failure& failure) {
    sqlite3* connection = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &connection,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        // Another process holding the file (a second game, a backup) only delays a statement.
        sqlite3_busy_timeout(connection, kBusyTimeoutMs);
        return connection;
    }
    // SQLite usually hands back a connection even when opening fails. It carries the detailed
    // message, so it is read before being closed; without one, the general text for the code is
    // used.
    failure = {rc, connection != nullptr ? sqlite3_errmsg(connection) : sqlite3_errstr(rc),
               "sqlite3_open_v2"};
    CloseConnection(connection);
    return nullptr;
}

// Closing null does nothing, so Reset can call this when no statement has opened the shared
// connection yet.
void db::CloseConnection(sqlite3* connection) {
    sqlite3_close_v2(connection);
}

// Logs the query as written, with its placeholders; values bound to them do not appear.
void db::LogFailure(const Failure& failure, std::string_view query) {
    engine::Log::Error("error: " + failure.message + "\n" + std::string(query));
}

}  // namespace game
