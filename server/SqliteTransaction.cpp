/*
 * Begins in the constructor and settles in Commit or the destructor, so the connection must
 * outlive the object.
 */
#include "server/SqliteTransaction.h"

#include <sqlite3.h>

namespace server {

SqliteTransaction::SqliteTransaction(sqlite3* db)
    : db_(db),
      begun_(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK) {}

SqliteTransaction::~SqliteTransaction() {
    if (begun_ && !committed_) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    }
}

bool SqliteTransaction::Commit() {
    // A failed commit leaves committed_ false, so the destructor still rolls back.
    committed_ = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    return committed_;
}

}  // namespace server
