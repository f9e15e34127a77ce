/*
 * Wraps SQLite's prepare, bind, column and finalize calls; callers test prepared() before using
 * the handle and read Reason before another call replaces the message.
 */
#include "server/SqliteStatement.h"

#include <sqlite3.h>

namespace server {

// handle_ is declared before rc_, so its null initializer runs before the prepare fills it.
SqliteStatement::SqliteStatement(sqlite3* db, const char* sql)
    : rc_(sqlite3_prepare_v2(db, sql, -1, &handle_, nullptr)) {}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(handle_);
}

bool SqliteStatement::prepared() const {
    return rc_ == SQLITE_OK && handle_ != nullptr;
}

bool SqliteStatement::BindText(sqlite3_stmt* statement, int index, const std::string& text) {
    // SQLITE_TRANSIENT has SQLite copy the text, so a temporary may be passed.
    return sqlite3_bind_text64(statement, index, text.data(), text.size(), SQLITE_TRANSIENT,
                               SQLITE_UTF8) == SQLITE_OK;
}

bool SqliteStatement::BindInt(sqlite3_stmt* statement, int index, int64_t value) {
    return sqlite3_bind_int64(statement, index, value) == SQLITE_OK;
}

std::string SqliteStatement::Text(sqlite3_stmt* statement, int column) {
    const auto* text = sqlite3_column_text(statement, column);
    // Asked after the text, since the length must be that of the UTF-8 form.
    const int bytes = sqlite3_column_bytes(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(bytes))
                : std::string();
}

std::string SqliteStatement::Reason(sqlite3* db, const std::string& what) {
    return what + ": " + sqlite3_errmsg(db);
}

}  // namespace server
