// The upload after login of 10,000 stored records of each kind until the reference server has
// counted every record, with the start scene's frames stepped at a fixed 1/60 s. Once with the
// records stored before the start (the frames then carry the start's own work too), and once
// stored after the start has settled, with the frames paced at 60 a second and with them run
// back to back, which leaves the upload nothing to wait for but the storage thread and the
// server; the same login with nothing stored shows what the other services' answers to it
// cost. The summary gives each run's frame times and the two settled totals. The server
// offers the built books, since statistics wait for the books' configuration.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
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
constexpr auto kTimeLimit = std::chrono::seconds(120);
// Frames between the start's own upload and the records being stored, timed as the frames'
// cost without an upload.
constexpr int kSettlingFrames = 120;
// Frames timed after a login with nothing stored, about as many as an upload takes.
constexpr int kFramesAfterEmptyLogin = 120;
const std::filesystem::path kPackage = COLORBOOK_BENCH_PACKAGE_DIR;

// A fresh data folder and bundle cache, the database already holding that many rows in each
// table, written in one transaction so that the set-up costs little; removed when done.
class StoredRecordsFolder {
public:
    explicit StoredRecordsFolder(int records) {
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
        ok_ = Fill((root_.path() / "data" / db::fileName).string(), records);
    }
    ~StoredRecordsFolder() {
        engine::BundleStore::SetCacheFolder({});
        db::Reset();
        engine::Preferences::Reload();
    }
    StoredRecordsFolder(const StoredRecordsFolder&) = delete;
    StoredRecordsFolder& operator=(const StoredRecordsFolder&) = delete;

    bool ok() const { return ok_; }
    // Adds that many rows to each table, beside a game that has the database open.
    bool Store(int records) const {
        return Fill((root_.path() / "data" / db::fileName).string(), records);
    }

private:
    static bool Fill(const std::string& path, int records) {
        std::string sql = "BEGIN;\n";
        for (std::string_view chema : CreateSchemaStorage::chemas) {
            sql += std::string(chema) + "\n";
        }
        const int64_t time = 1700000000000;
        const int action = static_cast<int>(USER_STAT_ACTION::TO_COLORING);
        const int event = static_cast<int>(AMPLITUDE_EVENT_TYPE::CLICK_ON_COLORING_PAGE);
        for (int i = 1; i <= records; ++i) {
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

// Parsing with exceptions off turns a malformed body into a discarded value, which is not an
// object and so reads as not arrived yet.
bool AllArrived(const std::string& body) {
    const nlohmann::json summary = nlohmann::json::parse(body, nullptr, false);
    if (!summary.is_object()) {
        return false;
    }
    // The start adds a few records of its own (the loading of the books) to the stored ones.
    for (const char* kind : {"pageVisits", "userActions", "coloringSessions", "analyticsEvents"}) {
        // A kind missing from the summary counts as 0. The test is for too few, not for an exact
        // number: 10,003 user actions pass, 9,999 do not.
        if (summary.value(kind, 0) < kRecords) {
            return false;
        }
    }
    return true;
}

// The frames of a run, in milliseconds of the wall clock and of the main thread's processor
// time (which a loaded machine's other processes do not lengthen), and its total seconds.
struct Figures {
    std::vector<double> frames;
    std::vector<double> processor;
    double seconds = 0;
};

double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

std::map<std::string, Figures>& Results() {
    static std::map<std::string, Figures> results;
    return results;
}

// The start scene against the reference server, its frames stepped at a fixed 1/60 s, paced to
// 60 a second or back to back, each one timed.
class StartedGame {
public:
    StartedGame(const GameServer& server, bool paced) : paced_(paced), next_(Clock::now()) {
        StartSceneData data;
        data.connection.ConnectionType = CONNECTION_TYPE::IP_SOCKET;
        data.connection.serverIp = "127.0.0.1";
        data.connection.serverPort = server.tcpPort();
        data.probeUrl = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/ping";
        app_.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                               [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
        app_.scenes().LoadScene(StartSceneBuilder::kBuildIndex);
        summaryUrl_ = "http://127.0.0.1:" + std::to_string(server.httpPort()) + "/stats/summary";
    }

    // One frame; its times go to figures when given.
    void Frame(Figures* figures) {
        const Clock::time_point start = Clock::now();
        const double processor = ThreadMilliseconds();
        app_.Step(1.0 / 60);
        if (figures != nullptr) {
            figures->frames.push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            figures->processor.push_back(ThreadMilliseconds() - processor);
        }
        ++count_;
        if (paced_) {
            next_ += kFrame;
            std::this_thread::sleep_until(next_);
        } else {
            next_ = Clock::now();
        }
    }

    // Steps frames until the server has counted every stored record, or the time limit.
    bool FrameUntilAllArrived(Figures* figures) {
        const Clock::time_point limit = Clock::now() + kTimeLimit;
        std::shared_ptr<engine::WebRequest> poll;
        while (Clock::now() < limit) {
            Frame(figures);
            if (poll && poll->isDone()) {
                if (poll->result() == engine::WebRequest::Result::SUCCESS &&
                    AllArrived(poll->text())) {
                    return true;
                }
                poll.reset();
            }
            if (!poll && count_ % kPollEveryFrames == 0) {
                poll = engine::WebRequest::Get(summaryUrl_);
            }
        }
        return false;
    }

private:
    engine::Application app_;
    bool paced_;
    Clock::time_point next_;
    std::string summaryUrl_;
    int count_ = 0;
};

GameServer* StartServer(std::unique_ptr<GameServer>& server, benchmark::State& state) {
    ServerConfig config;
    config.bindAddress = "127.0.0.1";
    config.tcpPort = config.wsPort = config.httpPort = 0;
    config.tutorial = false;
    config.contentDir = (kPackage.parent_path() / "server-content").string();
    server = std::make_unique<GameServer>(config);
    std::string error;
    if (!server->Start(error)) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    return server.get();
}

// The records are stored before the game starts, as after a run offline: the upload follows
// the first login, while the start scene does its own work.
void UploadAtTheStart(benchmark::State& state) {
    StoredRecordsFolder folder(kRecords);
    std::unique_ptr<GameServer> server;
    if (!folder.ok() || !StartServer(server, state)) {
        state.SkipWithError("cannot store the records or start the server");
        return;
    }
    MessengerInternal::Reset();
    engine::DeviceInfo::SetDeviceIdOverride("upload-bench-device");
    for (auto _ : state) {
        StartedGame game(*server, true);
        bool loggedIn = false;
        Messenger<>::AddListener(protocol::USER_COMMAND::LOGIN_SUCCESS,
                                 [&loggedIn] { loggedIn = true; });
        Figures figures;
        const Clock::time_point start = Clock::now();
        while (!loggedIn && Clock::now() < start + kTimeLimit) {
            game.Frame(nullptr);
        }
        if (!game.FrameUntilAllArrived(&figures)) {
            state.SkipWithError("the records did not all arrive");
            break;
        }
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(figures.seconds);
        Results()["start"] = std::move(figures);
    }
    engine::DeviceInfo::SetDeviceIdOverride("");
    MessengerInternal::Reset();
}

// The records are stored once the start has settled (its own upload sent, its books built),
// and a login then uploads them: the frames time the upload alone, paced or back to back.
void UploadOnceSettled(benchmark::State& state, bool paced, int records) {
    StoredRecordsFolder folder(0);
    std::unique_ptr<GameServer> server;
    if (!folder.ok() || !StartServer(server, state)) {
        state.SkipWithError("cannot prepare the folder or start the server");
        return;
    }
    MessengerInternal::Reset();
    engine::DeviceInfo::SetDeviceIdOverride("upload-bench-device");
    for (auto _ : state) {
        StartedGame game(*server, paced);
        bool sent = false;
        const int listener = engine::Log::AddListener([&sent](const engine::LogMessage& message) {
            sent = sent || message.text == "ALL STAT SENT";
        });
        const Clock::time_point limit = Clock::now() + kTimeLimit;
        while (!sent && Clock::now() < limit) {
            game.Frame(nullptr);
        }
        engine::Log::RemoveListener(listener);
        Figures settled;
        for (int i = 0; i < kSettlingFrames; ++i) {
            game.Frame(&settled);
        }
        if (!sent || (records > 0 && !folder.Store(records))) {
            state.SkipWithError("the start did not settle or the records were not stored");
            break;
        }
        Figures figures;
        const Clock::time_point start = Clock::now();
        Messenger<>::Broadcast(protocol::USER_COMMAND::LOGIN_SUCCESS);
        if (records == 0) {
            for (int i = 0; i < kFramesAfterEmptyLogin; ++i) {
                game.Frame(&figures);
            }
        } else if (!game.FrameUntilAllArrived(&figures)) {
            state.SkipWithError("the records did not all arrive");
            break;
        }
        figures.seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.SetIterationTime(figures.seconds);
        Results()[records == 0 ? "empty login"
                  : paced      ? "settled"
                               : "back to back"] = std::move(figures);
        if (paced) {
            Results()["nothing to upload"] = std::move(settled);
        }
    }
    engine::DeviceInfo::SetDeviceIdOverride("");
    MessengerInternal::Reset();
}

void UploadWhileFramesRun(benchmark::State& state) {
    UploadOnceSettled(state, true, kRecords);
}

void UploadWithFramesBackToBack(benchmark::State& state) {
    UploadOnceSettled(state, false, kRecords);
}

// The same login with nothing stored: what the other services' answers to a login cost.
void LoginWithNothingStored(benchmark::State& state) {
    UploadOnceSettled(state, true, 0);
}

BENCHMARK(UploadAtTheStart)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UploadWhileFramesRun)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LoginWithNothingStored)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(UploadWithFramesBackToBack)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

void PrintFrames(const char* what, std::vector<double> frames) {
    if (frames.empty()) {
        return;
    }
    std::sort(frames.begin(), frames.end());
    const size_t p99 = std::min(frames.size() - 1, frames.size() * 99 / 100);
    const auto over = frames.end() - std::upper_bound(frames.begin(), frames.end(), 16.0);
    std::printf("%s: %zu frames, p50 %.2f ms, p99 %.2f ms, worst %.2f ms, over 16 ms: %td\n", what,
                frames.size(), frames[frames.size() / 2], frames[p99], frames.back(), over);
}

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::map<std::string, Figures>& results = Results();
    for (const auto& [what, key] :
         {std::pair{"upload at the start, from the login", "start"},
          std::pair{"settled start, nothing to upload", "nothing to upload"},
          std::pair{"login once settled, nothing stored", "empty login"},
          std::pair{"upload once settled", "settled"}}) {
        PrintFrames((std::string(what) + ", wall clock").c_str(), results[key].frames);
        PrintFrames((std::string(what) + ", main thread's processor time").c_str(),
                    results[key].processor);
    }
    const double paced = results["settled"].seconds;
    const double backToBack = results["back to back"].seconds;
    if (paced > 0 && backToBack > 0) {
        std::printf(
            "upload total: %.2f s while frames run, %.2f s with frames back to back, "
            "ratio %.2f\n",
            paced, backToBack, paced / backToBack);
    }
    return 0;
}
