#pragma once
// One prepared SQLite statement, finalized when it goes, and the binding and error texts the
// server's stores share. Values are always bound, never put into the SQL text.

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, const char* sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    bool prepared() const;
    sqlite3_stmt* handle() const { return handle_; }

    static bool BindText(sqlite3_stmt* statement, int index, const std::string& text);
    static bool BindInt(sqlite3_stmt* statement, int index, int64_t value);
    // The column as text; empty for NULL.
    static std::string Text(sqlite3_stmt* statement, int column);
    // What went wrong, with SQLite's own message.
    static std::string Reason(sqlite3* db, const std::string& what);

private:
    sqlite3_stmt* handle_ = nullptr;
    const int rc_;
};

}  // namespace server
