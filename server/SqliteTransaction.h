#pragma once
// An immediate SQLite transaction that rolls back unless committed, so that an early return or
// an exception stores nothing.

struct sqlite3;

namespace server {

class SqliteTransaction {
public:
    explicit SqliteTransaction(sqlite3* db);
    ~SqliteTransaction();
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    bool begun() const { return begun_; }
    bool Commit();

private:
    sqlite3* const db_;
    const bool begun_;
    bool committed_ = false;
};

}  // namespace server
