// Cost of storing one page visit with a connection opened per statement, against the same
// insert on one open connection with the statement prepared once.

#include <benchmark/benchmark.h>

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/storage/ColoringStatDao.h"
#include "game/storage/db.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

// A fresh data folder with an empty database for one benchmark; removed when done.
class BenchFolder {
public:
    BenchFolder() {
        std::string error;
        ok_ = !root_.path().empty() && engine::Paths::SetDataFolder(root_.path(), error);
        // No packaged file here: the database is built from the schema.
        engine::Paths::SetPackageFolder(root_.path() / "package");
        db::Reset();
        ok_ = ok_ && !db::DBPath().empty();
    }
    ~BenchFolder() { db::Reset(); }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    bool ok() const { return ok_; }

private:
    TemporaryFolder root_{"colorbook-db-bench"};
    bool ok_ = false;
};

void PerStatementConnection(benchmark::State& state) {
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
}

void OpenConnection(benchmark::State& state) {
    BenchFolder folder;
    sqlite3* connection = nullptr;
    sqlite3_stmt* statement = nullptr;
    const char* insert =
        "INSERT INTO 'coloring_visits' (id, category, timestamp, pageName) VALUES(?, ?, ?, ?);";
    if (!folder.ok() || sqlite3_open(db::DBPath().c_str(), &connection) != SQLITE_OK ||
        sqlite3_prepare_v2(connection, insert, -1, &statement, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot prepare the insert");
        sqlite3_close_v2(connection);
        return;
    }
    int64_t id = 0;
    int64_t time = 1700000000000;
    const std::string pageName = "page_12";
    for (auto _ : state) {
        const std::string timestamp = std::to_string(++time);
        sqlite3_bind_int64(statement, 1, ++id);
        sqlite3_bind_int64(statement, 2, 3);
        sqlite3_bind_text(statement, 3, timestamp.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 4, pageName.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(statement) != SQLITE_DONE) {
            state.SkipWithError(sqlite3_errmsg(connection));
            break;
        }
        sqlite3_reset(statement);
    }
    sqlite3_finalize(statement);
    sqlite3_close_v2(connection);
}

BENCHMARK(PerStatementConnection)->Repetitions(3)->ReportAggregatesOnly();
BENCHMARK(OpenConnection)->Repetitions(3)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const auto perStatement = reporter.nanoseconds.find("PerStatementConnection");
    const auto open = reporter.nanoseconds.find("OpenConnection");
    if (perStatement == reporter.nanoseconds.end() || open == reporter.nanoseconds.end()) {
        return 0;
    }
    std::printf("us per stored record: per-statement connection %.1f, open connection %.1f\n",
                perStatement->second / 1000.0, open->second / 1000.0);
    std::printf("ratio per-statement/open-connection: %.2f\n", perStatement->second / open->second);
    return 0;
}
