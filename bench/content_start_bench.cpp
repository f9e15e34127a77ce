// The start of the game until the books are built, with every bundle already in the cache:
// online against the reference server on loopback serving the built content, and offline with
// the placeholder configuration and the packaged book only, measured in the same run. Each
// start is timed to BOOK_EVENT INIT_BOOKS and to the moment both the books and the book
// configuration report ready.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "game/app/StartSceneBuilder.h"
#include "game/content/AssetBundleInfo.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/core/Messenger.h"
#include "game/core/MessengerInternal.h"
#include "game/events/BookEvent.h"
#include "game/storage/db.h"
#include "server/GameServer.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;
using namespace server;

namespace {

using Clock = std::chrono::steady_clock;
// Counted from the same instant as the measured times, before the application is constructed.
constexpr auto kStartLimit = std::chrono::seconds(30);
// Used as repetitions of a single iteration, so each benchmark makes five timed starts; an odd
// number gives the median a true middle value.
constexpr int kStarts = 5;

// The server's content is found relative to this folder, in its sibling "server-content".
const std::filesystem::path kPackage = COLORBOOK_BENCH_PACKAGE_DIR;

// Both times are in milliseconds from the same starting instant; frames counts the steps taken
// until the books were ready or time ran out.
struct StartTimes {
    double initBooks = 0;
    double built = 0;
    int frames = 0;
    // The downloaded books' bundles the configuration names.
    std::vector<AssetBundleInfo> downloaded;
};

// True for an empty list as well, which is why main separately rejects a priming start that named
// no downloaded book.
bool AllCached(const std::vector<AssetBundleInfo>& bundles) {
    for (const AssetBundleInfo& bundle : bundles) {
        if (!engine::BundleStore::IsCached(bundle.name, bundle.version)) {
            return false;
        }
    }
    return true;
}

// Filled by ContentStart during the run and read by main after it. Asking for a name that never
// ran creates an empty list, which Median turns into zeros.
std::map<std::string, std::vector<StartTimes>>& Results() {
    static std::map<std::string, std::vector<StartTimes>> results;
    return results;
}

// A data folder and a bundle cache of the bench's own, removed afterwards, and the reference
// server offering the content builder's books.
class StartFolders {
public:
    StartFolders() {
        if (root_.path().empty()) {
            return;
        }
        // The cache folder is set once and shared by online and offline starts, while the data
        // folder is chosen anew before each start.
        engine::BundleStore::SetCacheFolder(root_.path() / "bundles");
        engine::Paths::SetPackageFolder(kPackage);
        engine::DeviceInfo::SetDeviceIdOverride("content-start-bench");
        ServerConfig config;
        config.bindAddress = "127.0.0.1";
        // Port 0 lets the system pick free ports, so the bench cannot collide with a server
        // already running. The real numbers are known only after Start, and SceneData asks the
        // server for them.
        config.tcpPort = config.wsPort = config.httpPort = 0;
        config.tutorial = false;
        config.contentDir = (kPackage.parent_path() / "server-content").string();
        server_ = std::make_unique<GameServer>(config);
        std::string error;
        if (!server_->Start(error)) {
            std::fprintf(stderr, "cannot start the server: %s\n", error.c_str());
            return;
        }
        // Reached only with the server running; every earlier return leaves the object not ok.
        ok_ = true;
    }
    // This body runs before the members are destroyed, so the server is stopped and the database
    // and preferences are reset while the temporary folder still exists.
    ~StartFolders() {
        if (server_) {
            server_->Stop();
        }
        db::Reset();
        engine::Preferences::Reload();
        engine::DeviceInfo::SetDeviceIdOverride("");
    }
    StartFolders(const StartFolders&) = delete;
    StartFolders& operator=(const StartFolders&) = delete;

    bool ok() const { return ok_; }
    // Call only after ok() has returned true: without a temporary folder no server is created and
    // the pointer is null.
    const GameServer& server() const { return *server_; }

    // Online starts keep their data folder, so that later starts find the cached
    // configuration; an offline start always begins without one.
    bool UseDataFolder(bool online) {
        const std::filesystem::path folder = root_.path() / (online ? "online" : "offline");
        std::error_code ignored;
        if (!online) {
            // Must happen before the folder is handed to Paths, so that the offline start finds
            // nothing left by the previous one.
            std::filesystem::remove_all(folder, ignored);
        }
        std::string error;
        if (!engine::Paths::SetDataFolder(folder, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
        // Preferences and database are process-wide and would otherwise carry the previous start's
        // state into this one, so both are renewed once the new folder is set.
        engine::Preferences::Reload();
        db::Reset();
        return true;
    }

private:
    // Declared before the server so that it is destroyed after it, and the files go last.
    TemporaryFolder root_{"colorbook-start-bench"};
    std::unique_ptr<GameServer> server_;
    bool ok_ = false;
};

// The online branch needs a server that has started, since it reads the ports the system assigned.
StartSceneData SceneData(const StartFolders& folders, bool online) {
    StartSceneData data;
    if (online) {
        data.connection.ConnectionType = CONNECTION_TYPE::IP_SOCKET;
        data.connection.serverIp = "127.0.0.1";
        data.connection.serverPort = folders.server().tcpPort();
        data.connection.pingServer = true;
        data.probeUrl = "http://127.0.0.1:" + std::to_string(folders.server().httpPort()) + "/ping";
    } else {
        data.connection.serverIp.clear();
        data.connection.serverPort = -1;
        data.connection.ipList.list.clear();
    }
    return data;
}

bool BooksBuilt() {
    // The instances are null until the start scene has created them, so each is tested before it
    // is asked. INIT_BOOKS alone is not enough: the configuration must be ready too.
    return BookStorage::Instance && BookStorage::Instance->IsBookCacheReady() &&
           ConfigStorage::Instance && ConfigStorage::Instance->IsBookInfoCacheReady();
}

// One start from loading the start scene; false when the books are not built in time.
bool Start(StartFolders& folders, bool online, StartTimes& times) {
    // Preparing the folder comes before the clock is read, so its cost is not in the measured
    // times.
    if (!folders.UseDataFolder(online)) {
        return false;
    }
    // Drops listeners left from an earlier start. It has to precede AddListener below, or it would
    // remove the new listener as well.
    MessengerInternal::Reset();
    std::optional<Clock::time_point> initBooks;
    // Only the first broadcast counts. The listener refers to a local of this function, so it must
    // be gone before the function returns; the second Reset sees to that.
    Messenger<>::AddListener(BOOK_EVENT::INIT_BOOKS, [&initBooks] {
        if (!initBooks) {
            initBooks = Clock::now();
        }
    });
    bool built = false;
    Clock::time_point end;
    // Taken before the application exists, so that its construction and the building of the scene
    // count as part of the start.
    const Clock::time_point start = Clock::now();
    {
        // The application lives only in this block: its teardown falls after the end time is
        // taken, and the next start gets a new one.
        engine::Application app;
        const StartSceneData data = SceneData(folders, online);
        app.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                              [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
        app.scenes().LoadScene(StartSceneBuilder::kBuildIndex);
        const Clock::time_point deadline = start + kStartLimit;
        // Readiness is tested before the clock, so books found ready on the last check count as
        // built even when the deadline has just passed.
        while (!(built = BooksBuilt()) && Clock::now() < deadline) {
            app.Step(1.0 / 60);
            ++times.frames;
            std::this_thread::yield();
        }
        // Read straight after the loop, so that collecting the bundle names below is not timed.
        end = Clock::now();
        if (built) {
            // Walked while the application, and with it the configuration storage, is still alive.
            // Books without a bundle address and packaged books are passed over, leaving those
            // that had to be downloaded.
            for (const auto& [key, info] : *ConfigStorage::Instance->bookInfoCache) {
                if (!info.bundleURL.empty() && !ConfigStorage::IsPackagedBook(key)) {
                    times.downloaded.push_back(AssetBundleInfo::FromUrl(info.bundleURL));
                }
            }
        }
    }
    MessengerInternal::Reset();
    // A start in which the books became ready but INIT_BOOKS was never broadcast fails too; the
    // line below dereferences that time.
    if (!built || !initBooks) {
        return false;
    }
    times.initBooks = std::chrono::duration<double, std::milli>(*initBooks - start).count();
    times.built = std::chrono::duration<double, std::milli>(end - start).count();
    return true;
}

void ContentStart(benchmark::State& state, StartFolders& folders, bool online,
                  const std::string& name, const std::vector<AssetBundleInfo>& primed) {
    for (auto _ : state) {
        // Checked before every start, offline ones included, because a missing bundle would turn
        // the measurement into one of a download.
        if (!AllCached(primed)) {
            state.SkipWithError("a book's bundle is not in the cache");
            break;
        }
        // Fresh for each start, as Start adds to the frame count and the bundle list instead of
        // replacing them.
        StartTimes times;
        if (!Start(folders, online, times)) {
            state.SkipWithError("the books were not built");
            break;
        }
        // The library expects seconds, so 850 ms is passed as 0.85. With manual time this value is
        // what it reports, which keeps folder preparation and teardown out.
        state.SetIterationTime(times.built / 1000);
        state.counters["initBooksMs"] = times.initBooks;
        state.counters["frames"] = times.frames;
        state.counters["downloadedBooks"] = static_cast<double>(times.downloaded.size());
        // Kept here as well because the reporter holds one time per benchmark and the summary
        // needs two.
        Results()[name].push_back(times);
    }
}

StartTimes Median(std::vector<StartTimes> runs) {
    if (runs.empty()) {
        return {};
    }
    // Takes the middle of one field over all runs, each field on its own, so the two medians may
    // come from different starts.
    auto middle = [&runs](double StartTimes::*field) {
        std::vector<double> values;
        for (const StartTimes& run : runs) {
            values.push_back(run.*field);
        }
        // Only the middle element needs its sorted place. Of 410, 395, 500, 402 and 398 it is
        // index 2, which is 402; with an even count it would be the upper of the two middle
        // values.
        std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
        return values[values.size() / 2];
    };
    return {.initBooks = middle(&StartTimes::initBooks),
            .built = middle(&StartTimes::built),
            .frames = 0,
            .downloaded = {}};
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsole(false);
    StartFolders folders;
    if (!folders.ok()) {
        return 1;
    }
    // The first online start downloads every bundle into the cache; it is not timed.
    StartTimes priming;
    // The bundles named by this start are the list every timed start is checked against, so it
    // must be neither empty nor partly cached.
    if (!Start(folders, true, priming) || priming.downloaded.empty() ||
        !AllCached(priming.downloaded)) {
        std::fprintf(stderr, "the priming start did not download and build the books\n");
        return 1;
    }
    for (const bool online : {true, false}) {
        const std::string name = online ? "ContentStart/online" : "ContentStart/offline";
        // The name and mode are captured by copy because the loop variables end before the
        // benchmarks run; the folders and the priming result stay alive in main.
        benchmark::RegisterBenchmark(name.c_str(),
                                     [&folders, online, name, &priming](benchmark::State& state) {
                                         ContentStart(state, folders, online, name,
                                                      priming.downloaded);
                                     })
            ->Iterations(1)
            ->Repetitions(kStarts)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    // Zeros when the command line left this benchmark out.
    const StartTimes online = Median(Results()["ContentStart/online"]);
    const StartTimes offline = Median(Results()["ContentStart/offline"]);
    std::printf(
        "medians of %d starts, bundles cached: online INIT_BOOKS %.1f ms, books built "
        "%.1f ms; offline INIT_BOOKS %.1f ms, books built %.1f ms\n",
        kStarts, online.initBooks, online.built, offline.initBooks, offline.built);
    // Above 1 means the online start took longer: 600 ms against 400 ms prints x1.50.
    std::printf("online against offline: INIT_BOOKS x%.2f, books built x%.2f\n",
                online.initBooks / offline.initBooks, online.built / offline.built);
    return 0;
}
