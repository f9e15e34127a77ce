#pragma once
// The local statistics database: owns the file in the data folder and runs single statements,
// each on a connection of its own, logging every failure so that callers can go on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/storage/DbValue.h"

struct sqlite3;

namespace game {

class db {
public:
    static constexpr std::string_view fileName = "db.bytes.db";

    // The full path of the database file; the first call prepares the file.
    static const std::string& DBPath();
    static std::string GetDatabasePath();
    // Copies the packaged file to toPath; without a packaged file the schema builds a new one.
    static void UnpackDatabase(const std::string& toPath);
    static void CreateTablesIfNotExist(const std::string& path);

    // The first column of the first row as text; none when there is none or on failure.
    static std::optional<std::string> ExecuteQueryWithAnswer(std::string_view query);
    // False when the statement failed (it is logged).
    static bool ExecuteQueryWithoutAnswer(std::string_view query);
    // Runs the statement with its ? placeholders bound in order; false when it failed.
    static bool Execute(std::string_view query, const std::vector<DbValue>& params);
    // All result rows; none on failure.
    static std::optional<DbTable> GetTable(std::string_view query);

    // Forgets the prepared file so that the next use looks at the data folder again.
    static void Reset();

private:
    struct Failure {
        int code = 0;
        std::string message;
        std::string operation;
    };

    static constexpr int kBusyTimeoutMs = 5000;

    static void Initialise();
    static std::optional<Failure> Run(const std::string& path, std::string_view query,
                                      const std::vector<DbValue>& params, DbTable& table);
    static sqlite3* OpenConnection(const std::string& path, Failure& failure);
    static void CloseConnection(sqlite3* connection);
    static void LogFailure(const Failure& failure, std::string_view query);

    static inline bool initialised = false;
    static inline std::string dbPath;
};

}  // namespace game
