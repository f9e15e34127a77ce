// Cost of storing one page visit: with a connection opened and closed for the statement (a
// rollback journal, synced at every commit), on the game's long-lived connection (write-ahead
// log, synced at checkpoints) answering at once, and posted to the storage thread, which is
// what a frame pays.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/storage/ColoringStatDao.h"
#include "game/storage/CreateSchemaStorage.h"
#include "game/storage/db.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

constexpr const char* kInsert =
    "INSERT INTO 'coloring_visits' (id, category, timestamp, pageName) VALUES(?, ?, ?, ?);";

// A fresh data folder with an empty database for one benchmark; removed when done.
class BenchFolder {
public:
    // The order matters: both folders are set before the database is reset, and only then is its
    // path asked for. The path is not requested when the data folder failed, and an empty path
    // counts as a failure too.
    BenchFolder() {
        std::string error;
        ok_ = !root_.path().empty() && engine::Paths::SetDataFolder(root_.path(), error);
        // No packaged file here: the database is built from the schema.
        engine::Paths::SetPackageFolder(root_.path() / "package");
        db::Reset();
        ok_ = ok_ && !db::DBPath().empty();
    }
    // This body runs before root_ is destroyed, so the database is reset before its files are
    // removed.
    ~BenchFolder() { db::Reset(); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool ok() const { return ok_; }
    std::filesystem::path path() const { return root_.path(); }

private:
    TemporaryFolder root_{"colorbook-db-bench"};
    bool ok_ = false;
};

// Opens, prepares, binds, steps and closes for every record, on a file with a rollback journal.
void PerStatementConnection(benchmark::State& state) {
    BenchFolder folder;
    const std::string path = (folder.path() / "per-statement.db").string();
    std::string schema;
    for (std::string_view chema : CreateSchemaStorage::chemas) {
        schema += std::string(chema) + "\n";
    }
    sqlite3* setup = nullptr;
    const bool made = folder.ok() && sqlite3_open(path.c_str(), &setup) == SQLITE_OK &&
                      sqlite3_exec(setup, schema.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close_v2(setup);
    if (!made) {
        state.SkipWithError("cannot make the database");
        return;
    }
    int64_t id = 0;
    int64_t time = 1700000000000;
    const std::string pageName = "page_12";
    for (auto _ : state) {
        sqlite3* connection = nullptr;
        sqlite3_stmt* statement = nullptr;
        const std::string timestamp = std::to_string(++time);
        bool stored = sqlite3_open_v2(path.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) ==
                          SQLITE_OK &&
                      sqlite3_prepare_v2(connection, kInsert, -1, &statement, nullptr) == SQLITE_OK;
        if (stored) {
            sqlite3_bind_int64(statement, 1, ++id);
            sqlite3_bind_int64(statement, 2, 3);
            sqlite3_bind_text(statement, 3, timestamp.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(statement, 4, pageName.c_str(), -1, SQLITE_TRANSIENT);
            stored = sqlite3_step(statement) == SQLITE_DONE;
        }
        sqlite3_finalize(statement);
        sqlite3_close_v2(connection);
        if (!stored) {
            state.SkipWithError("the insert failed");
            break;
        }
    }
}

// The same statement through db, which answers at once on its long-lived connection.
void LongLivedConnection(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no data folder");
        return;
    }
    int64_t id = 0;
    int64_t time = 1700000000000;
    for (auto _ : state) {
        if (!db::Execute(kInsert,
                         {++id, int64_t{3}, std::to_string(++time), std::string("page_12")})) {
            state.SkipWithError("the insert failed");
            break;
        }
    }
}

// What the caller pays when the collector stores a visit: the insert is posted to the storage
// thread, which is waited for once the timing ends.
void PostedToTheStorageThread(benchmark::State& state) {
    BenchFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("no data folder");
        return;
    }
    ColoringStatDao dao;
    int64_t time = 1700000000000;
    for (auto _ : state) {
        dao.PutPageAttendance({3, ++time, "page_12"});
    }
    db::Flush();
}

BENCHMARK(PerStatementConnection)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(LongLivedConnection)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(PostedToTheStorageThread)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double perStatement = Milliseconds(reporter, "PerStatementConnection") * 1000;
    const double longLived = Milliseconds(reporter, "LongLivedConnection") * 1000;
    const double posted = Milliseconds(reporter, "PostedToTheStorageThread") * 1000;
    std::printf(
        "us per stored record: per-statement connection %.1f, long-lived connection %.1f, "
        "posted to the storage thread %.2f\n",
        perStatement, longLived, posted);
    std::printf("ratio per-statement/long-lived: %.1f, per-statement/posted: %.0f\n",
                perStatement / longLived, perStatement / posted);
    return 0;
}
