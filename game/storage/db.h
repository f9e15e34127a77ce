#pragma once
// The local statistics database: owns the file in the data folder and one long-lived connection
// to it, and runs statements, logging every failure so that callers can go on. The statements of
// a frame are posted to the storage thread (DbWorker); the static calls that answer at once wait
// for what was posted before them, so that every statement runs in the order it was asked for.

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/MainThreadQueue.h"
#include "game/storage/DbValue.h"
#include "game/storage/DbWorker.h"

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

    // Runs the statement on the storage thread after everything posted before it; a failure is
    // logged there.
    static void ExecuteLater(std::string query, std::vector<DbValue> params = {});
    // Runs the job on the storage thread after everything posted before it; the calls above
    // made inside it run there at once.
    static void Post(std::function<void()> job);
    // Runs read on the storage thread and hands its result to done on the main thread, the way
    // asset loads report back.
    template <class Result>
    static void Ask(std::function<Result()> read, std::function<void(Result)> done) {
        Post([read = std::move(read), done = std::move(done)]() mutable {
            auto result = std::make_shared<Result>(read());
            engine::MainThreadQueue::Post(
                [done = std::move(done), result] { done(std::move(*result)); });
        });
    }
    // Runs the statements of work as one transaction.
    static void InTransaction(const std::function<void()>& work);
    // Waits until everything posted so far has run.
    static void Flush();

    // Waits for what was posted, closes the connection and forgets the prepared file, so that
    // the next use looks at the data folder again.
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
    static std::optional<Failure> Step(sqlite3* connection, std::string_view query,
                                       const std::vector<DbValue>& params, DbTable& table);
    static sqlite3* OpenConnection(const std::string& path, Failure& failure);
    static void CloseConnection(sqlite3* connection);
    static void LogFailure(const Failure& failure, std::string_view query);

    // Changed only by the thread that holds the connection (see DbWorker).
    static inline std::atomic<bool> initialised = false;
    static inline std::string dbPath;
    // The long-lived connection to dbPath, opened on its first statement.
    static inline sqlite3* connection_ = nullptr;
};

}  // namespace game
