// Builds the packaged initial statistics database: an empty file holding the four tables and
// their index.

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "game/storage/CreateSchemaStorage.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.db\n", argv[0]);
        return 2;
    }
    const std::string path = argv[1];
    // A leftover file could hold other tables or rows; the package must ship an empty schema.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    sqlite3* connection = nullptr;
    if (sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "cannot create %s: %s\n", path.c_str(),
                     connection != nullptr ? sqlite3_errmsg(connection) : "out of memory");
        sqlite3_close_v2(connection);
        return 1;
    }
    for (std::string_view chema : game::CreateSchemaStorage::chemas) {
        const std::string statement(chema);
        if (sqlite3_exec(connection, statement.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
            std::fprintf(stderr, "cannot create the schema in %s: %s\n", path.c_str(),
                         sqlite3_errmsg(connection));
            sqlite3_close_v2(connection);
            return 1;
        }
    }
    sqlite3_close_v2(connection);
    return 0;
}
