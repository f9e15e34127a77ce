// The upload after login of 10,000 stored records of each kind, from the start scene's first
// frame until the reference server has counted every record: once with frames paced at 60 a
// second, doing the start scene's own work, and once with the frames run back to back, which
// leaves the upload nothing to wait for but the storage thread and the server. The summary
// gives the paced run's frame times from the login to the last record and the two totals. The
// server offers the built books, since statistics wait for the books' configuration.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>

#include "bench/MedianReporter.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "game/app/StartSceneBuilder.h"
#include "game/core/Messenger.h"
#include "game/events/CommandEvents.h"
#include "game/stats/AmplitudeEventType.h"
#include "game/stats/UserStatAction.h"
#include "game/storage/CreateSchemaStorage.h"
#include "game/storage/db.h"
#include "protocol/CommandEnums.h"
#include "server/GameServer.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;
using namespace server;

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16667);
constexpr int kRecords = 10000;
constexpr int kPollEveryFrames = 10;
constexpr int kFrameLimit = 60 * 120;
const std::filesystem::path kPackage = COLORBOOK_BENCH_PACKAGE_DIR;

// A fresh data folder and bundle cache, the database already holding kRecords rows in each
// table, written in one transaction so that the set-up costs little; removed when done.
class StoredRecordsFolder {
public:
    StoredRecordsFolder() {
        if (root_.path().empty()) {
            return;
        }
        std::string error;
        if (!engine::Paths::SetDataFolder(root_.path() / "data", error)) {
            return;
        }
        engine::Paths::SetPackageFolder(kPackage);
        engine::BundleStore::SetCacheFolder(root_.path() / "bundles");
        engine::Preferences::Reload();
        db::Reset();
        ok_ = Fill((root_.path() / "data" / db::fileName).string());
    }
    ~StoredRecordsFolder() {
        engine::BundleStore::SetCacheFolder({});
        db::Reset();
        engine::Preferences::Reload();
    }
    StoredRecordsFolder(const StoredRecordsFolder&) = delete;
    StoredRecordsFolder& operator=(const StoredRecordsFolder&) = delete;

    bool ok() const { return ok_; }

private:
    static bool Fill(const std::string& path) {
        std::string sql = "BEGIN;\n";
        for (std::string_view chema : CreateSchemaStorage::chemas) {
            sql += std::string(chema) + "\n";
        }
        const int64_t time = 1700000000000;
        const int action = static_cast<int>(USER_STAT_ACTION::TO_COLORING);
        const int event = static_cast<int>(AMPLITUDE_EVENT_TYPE::CLICK_ON_COLORING_PAGE);
        for (int i = 1; i <= kRecords; ++i) {
            const std::string at = std::to_string(time + i);
            const std::string page = "p" + std::to_string(i);
            sql += "INSERT INTO coloring_visits (id, category, timestamp, pageName) VALUES(" +
                   std::to_string(i) + ", 0, '" + at + "', '" + page + "');\n";
            sql += "INSERT INTO user_actions (actionId, eventTime) VALUES(" +
                   std::to_string(action) + ", '" + at + "');\n";
            sql += "INSERT INTO coloring_session (startColoringTime, endColoringTime) VALUES('" +
                   at + "', '" + std::to_string(time + i + 1) + "');\n";
            sql += "INSERT INTO amplitude_events (session_id, id, params) VALUES(1, " +
                   std::to_string(event) + ", '[\"" + std::to_string(time) + "\",\"" + at +
                   "\",\"" + page + "\"]');\n";
        }
        sql += "COMMIT;\n";
        sqlite3* connection = nullptr;
        const bool opened = sqlite3_open(path.c_str(), &connection) == SQLITE_OK;
        const bool filled =
            opened && sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
        sqlite3_close_v2(connection);
        return filled;
    }

    TemporaryFolder root_{"colorbook-upload-bench"};
    bool ok_ = false;
};

bool AllArrived(const std::string& body) {
    const nlohmann::json summary = nlohmann::json::parse(body, nullptr, false);
    if (!summary.is_object()) {
        return false;
    }
    // The start adds a few records of its own (the loading of the books) to the stored ones.
    for (const char* kind : {"pageVisits", "userActions", "coloringSessions", "analyticsEvents"}) {
        if (summary.value(kind, 0) < kRecords) {
            return false;
        }
    }
    return true;
}

// The frames of a paced run from the login on, in milliseconds, and the run's total seconds.
struct UploadFigures {
    std::vector<double> frames;
    double seconds = 0;
};

std::map<std::string, UploadFigures>& Figures() {
    static std::map<std::string, UploadFigures> figures;
    return figures;
}

void Upload(benchmark::State& state, bool paced) {
    StoredRecordsFolder folder;
    if (!folder.ok()) {
        state.SkipWithError("cannot store the records");
        return;
    }
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.tcpPort = config.wsPort = config.httpPort = 0;
    config.tutorial = false;
    config.contentDir = (kPackage.parent_path() / "server-content").string();
    GameServer server(config);
    std::string error;
    if (!server.Start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    const std::string summaryUrl =
        "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/stats/summary";
    MessengerInternal::Reset();
    engine::DeviceInfo::SetDeviceIdOverride("upload-bench-device");
    for (auto _ : state) {
        engine::Application app;
        StartSceneData data;
        data.connection.ConnectionType = CONNECTION_TYPE::IP_SOCKET;
        data.connection.serverIp = "127.0.0.1";
        data.connection.serverPort = server.tcpPort();
        data.probeUrl = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/ping";
        app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                              [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
        app.scenes().LoadScene(StartSceneBuilder::kBuildIndex);
        bool loggedIn = false;
        Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                                 [&loggedIn] { loggedIn = true; });

        UploadFigures figures;
        std::shared_ptr<engine::WebRequest> poll;
        bool arrived = false;
        int frames = 0;
        const Clock::time_point start = Clock::now();
        Clock::time_point next = start;
        while (!arrived && frames < kFrameLimit) {
            const Clock::time_point frameStart = Clock::now();
            app.Step(1.0 / 60);
            if (loggedIn) {
                figures.frames.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - frameStart).count());
            }
            ++frames;
            if (poll && poll->isDone()) {
                arrived = poll->result() == engine::WebRequest::Result::SUCCESS &&
                          AllArrived(poll->text());
                poll.reset();
            }
            if (!arrived && !poll && frames % kPollEveryFrames == 0) {
                poll = engine::WebRequest::Get(summaryUrl);
            }
            if (paced) {
                next += kFrame;
                std::this_thread::sleep_until(next);
            }
        }
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        if (!arrived) {
            state.SkipWithError("the records did not all arrive");
            break;
        }
        state.SetIterationTime(figures.seconds);
        state.counters["frames"] = frames;
        state.counters["seconds"] = figures.seconds;
        Figures()[paced ? "paced" : "unpaced"] = std::move(figures);
    }
    engine::DeviceInfo::SetDeviceIdOverride("");
    MessengerInternal::Reset();
}

void UploadWhileFramesRun(benchmark::State& state) {
    Upload(state, true);
}

void UploadWithoutFramePacing(benchmark::State& state) {
    Upload(state, false);
}

BENCHMARK(UploadWhileFramesRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UploadWithoutFramePacing)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const auto paced = Figures().find("paced");
    const auto unpaced = Figures().find("unpaced");
    if (paced == Figures().end() || paced->second.frames.empty()) {
        return 0;
    }
    std::vector<double> frames = paced->second.frames;
    std::sort(frames.begin(), frames.end());
    const size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
    std::printf(
        "frames from the login to the last record: %zu, p50 %.2f ms, p99 %.2f ms, "
        "worst %.2f ms, over 16 ms: %zu\n",
        frames.size(), frames[frames.size() / 2], frames[p99], frames.back(),
        static_cast<size_t>(frames.end() - std::upper_bound(frames.begin(), frames.end(), 16.0)));
    std::printf("upload total: paced %.2f s", paced->second.seconds);
    if (unpaced != Figures().end()) {
        std::printf(", back to back %.2f s, ratio %.2f", unpaced->second.seconds,
                    paced->second.seconds / unpaced->second.seconds);
    }
    std::printf("\n");
    return 0;
}
