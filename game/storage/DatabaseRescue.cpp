/*
 * Checks the database file, moves an unusable one aside and copies its readable rows into a
 * replacement. Check comes first and reports the aside path. The new database and its tables must
 * then exist before CarryOver runs, because it opens the target without creating it. Copying works
 * table by table and tolerates damage, so a partly readable file still gives up what it can.
 */
#include "game/storage/DatabaseRescue.h"

#include <sqlite3.h>

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

#include "engine/core/Log.h"
#include "game/storage/CreateSchemaStorage.h"

namespace game {

namespace {

namespace fs = std::filesystem;

// A damaged page ends a scan; the scan starts again past it, skipping ever further ahead, so
// that the rows behind the damage are still found. Past this many tries the rest is given up.
constexpr int kMostRestarts = 40;

// The write-ahead log and its index beside a database file belong to it: they go where it goes.
constexpr std::array<const char*, 2> kCompanions = {"-wal", "-shm"};

bool MoveAside(const std::string& path, const std::string& aside, const std::string& why) {
    engine::Log::Error("DATABASE: " + path + " " + why + ", moving it aside to " + aside);
    std::error_code ec;
    // Only the latest set-aside file is kept. The rename overwrites ec, so a failed removal counts
    // only if the rename fails as well.
    fs::remove_all(aside, ec);
    fs::rename(path, aside, ec);
    if (ec) {
        engine::Log::Error("DATABASE: cannot move " + path + " aside: " + ec.message());
        return false;
    }
    for (const char* companion : kCompanions) {
        // An older log left at the aside name would be paired with the wrong database. A companion
        // that does not exist just fails to rename, which is ignored.
        fs::remove(aside + companion, ec);
        fs::rename(path + companion, aside + companion, ec);
    }
    return true;
}

// A log left without its database would be played into the new one made in its place.
void RemoveCompanions(const std::string& path) {
    std::error_code ec;
    for (const char* companion : kCompanions) {
        fs::remove(path + companion, ec);
    }
}

// None when the file reads as a sound database, else what is wrong with it.
std::optional<std::string> Damage(const std::string& path) {
    sqlite3* connection = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    std::optional<std::string> damage;
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK) {
        // quick_check answers with a single row "ok" for a sound file, otherwise with rows
        // describing problems, of which the first is kept.
        rc = sqlite3_prepare_v2(connection, "PRAGMA quick_check;", -1, &statement, nullptr);
    }
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(statement);
        const auto* first = rc == SQLITE_ROW ? sqlite3_column_text(statement, 0) : nullptr;
        if (first != nullptr && std::string(reinterpret_cast<const char*>(first)) != "ok") {
            damage = "is damaged (" + std::string(reinterpret_cast<const char*>(first)) + ")";
        } else if (rc != SQLITE_ROW) {
            rc = sqlite3_errcode(connection);
        }
    }
    // Reached with an error code when opening, preparing or stepping failed.
    if (!damage && rc != SQLITE_ROW && rc != SQLITE_OK) {
        // A database locked by another process is sound; it is only busy.
        if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) {
            // The message is copied here because it belongs to the connection closed below;
            // without a connection only the code's general text is available.
            damage = "is not a database (" +
                     std::string(connection != nullptr ? sqlite3_errmsg(connection)
                                                       : sqlite3_errstr(rc)) +
                     ")";
        }
    }
    // A failed open can still leave a connection to close, and both calls accept null.
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
    return damage;
}

// Copies the rows of one table it can read, in rowid order; returns how many.
int CarryTable(sqlite3* from, sqlite3* to, std::string_view table) {
    const std::string quoted = "\"" + std::string(table) + "\"";
    sqlite3_stmt* read = nullptr;
    // The rowid comes first as the mark to resume from, so the table's own columns start at index
    // 1.
    if (sqlite3_prepare_v2(
            from, ("SELECT rowid, * FROM " + quoted + " WHERE rowid > ?1 ORDER BY rowid;").c_str(),
            -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return 0;
    }
    const int columns = sqlite3_column_count(read) - 1;
    std::string places;
    for (int c = 0; c < columns; ++c) {
        places += c == 0 ? "?" : ",?";
    }
    sqlite3_stmt* write = nullptr;
    // The insert has one placeholder per old column, such as "?,?,?" for three. If the new table
    // has a different number of columns, preparing fails and nothing is copied.
    if (columns <= 0 ||
        sqlite3_prepare_v2(to, ("INSERT INTO " + quoted + " VALUES (" + places + ");").c_str(), -1,
                           &write, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        sqlite3_finalize(write);
        return 0;
    }
    int carried = 0;
    sqlite3_int64 last = 0;
    sqlite3_int64 skip = 1;
    for (int restarts = 0; restarts <= kMostRestarts; ++restarts) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, last);
        int rc;
        bool moved = false;
        while ((rc = sqlite3_step(read)) == SQLITE_ROW) {
            // Recorded before the write, so a row the new table refuses is passed over and not
            // read again.
            last = sqlite3_column_int64(read, 0);
            moved = true;
            for (int c = 0; c < columns; ++c) {
                sqlite3_bind_value(write, c + 1, sqlite3_column_value(read, c + 1));
            }
            if (sqlite3_step(write) == SQLITE_DONE) {
                ++carried;
            }
            // The statement must be reset before new values can be bound to it.
            sqlite3_reset(write);
        }
        if (rc == SQLITE_DONE) {
            break;
        }
        // The step returns to 1 after a pass that found rows and doubles after one that found
        // none. If reading breaks after rowid 50, the scan resumes above 51, then 53, 57 and 65
        // while no row turns up.
        skip = moved ? 1 : skip * 2;
        last += skip;
    }
    sqlite3_finalize(read);
    sqlite3_finalize(write);
    return carried;
}

}  // namespace

DatabaseRescue::Verdict DatabaseRescue::Check(const std::string& path, std::string& asidePath) {
    std::error_code ec;
    // The status of the path itself is taken, so a link is seen as a link even when its target is
    // gone.
    const fs::file_status status = fs::symlink_status(path, ec);
    if (ec || !fs::exists(status)) {
        RemoveCompanions(path);
        return Verdict::kMissing;
    }
    std::string why;
    std::string suffix = kCorruptSuffix;
    if (fs::is_symlink(status)) {
        why = "is a link";
        suffix = kLinkSuffix;
    } else if (!fs::is_regular_file(status)) {
        why = "is not a file";
    } else if (std::optional<std::string> damage = Damage(path)) {
        why = *damage;
    } else {
        return Verdict::kSound;
    }
    asidePath = path + suffix;
    // A failed move gives kSound although asidePath is already filled in, so asidePath has meaning
    // only with kSetAside.
    return MoveAside(path, asidePath, why) ? Verdict::kSetAside : Verdict::kSound;
}

void DatabaseRescue::CarryOver(const std::string& asidePath, const std::string& path) {
    std::error_code ec;
    // A link or directory that was set aside is left unread; only a regular file is a source of
    // rows.
    if (!fs::is_regular_file(fs::symlink_status(asidePath, ec))) {
        return;
    }
    sqlite3* from = nullptr;
    sqlite3* to = nullptr;
    const bool open =
        sqlite3_open_v2(asidePath.c_str(), &from, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                        nullptr) == SQLITE_OK &&
        sqlite3_open_v2(path.c_str(), &to, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW, nullptr) ==
            SQLITE_OK;
    if (open) {
        // One transaction spares a commit for each row, and an interruption before COMMIT leaves
        // none of the copied rows behind.
        sqlite3_exec(to, "BEGIN;", nullptr, nullptr, nullptr);
        for (std::string_view table : CreateSchemaStorage::tables) {
            const int carried = CarryTable(from, to, table);
            if (carried > 0) {
                engine::Log::Info("DATABASE: carried " + std::to_string(carried) + " rows of " +
                                  std::string(table) + " over from " + asidePath);
            }
        }
        if (sqlite3_exec(to, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK) {
            engine::Log::Error("DATABASE: cannot carry the rows over from " + asidePath + ": " +
                               sqlite3_errmsg(to));
        }
    }
    sqlite3_close_v2(from);
    sqlite3_close_v2(to);
}

}  // namespace game
