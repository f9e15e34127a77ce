// The whole game at 2048x1536 on its embedded server, driven by taps through twenty rounds of
// lobby -> catalog -> page -> catalog -> lobby over different books. Reports the longest frame
// of each kind of scene change against the median frame of the resting lobby, and the resident
// memory in the lobby after the last round against after the first.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "bench/FramePercentiles.h"
#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "game/app/Game.h"
#include "game/content/ConfigStorage.h"
#include "tests/support/TemporaryFolder.h"

namespace {

constexpr int kRounds = 20;
constexpr int kPagesUsed = 5;
// Frames after a scene's first frame that still count as its arrival.
constexpr int kArrivalFrames = 60;
// The lobby's memory is read this many frames into a visit, before the next tap, once the
// renderer has let the copies of the catalog's pictures go.
constexpr int kSettledFrame = 150;
// A colored page keeps its saved thumbnail for the catalog: 432x432 RGBA.
constexpr double kThumbnailMegabytes = 432.0 * 432 * 4 / 1048576;

// What the game holds on the heap; steadier than the resident figure, which also counts what
// the allocator keeps in reserve between arenas.
double HeapMegabytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd) / 1048576.0;
}

// Memory the allocator has merely cached is handed back first: it is not kept by the game.
double ResidentMegabytes() {
    malloc_trim(0);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1048576.0;
}

struct Round {
    std::string book;
    std::string page;
};

// Neighbours all the way: forth to the last book, back to the first, forth again, so every tap
// finds its book beside the middle one.
std::vector<Round> Rounds() {
    const std::vector<std::string>& books = game::ConfigStorage::DefaultBookNames();
    const int n = static_cast<int>(books.size());
    std::vector<Round> rounds;
    int index = 0;
    int step = 1;
    for (int round = 0; round < kRounds; ++round) {
        if (index + step < 0 || index + step >= n) {
            step = -step;
        }
        index += step;
        const std::string& book = books[static_cast<size_t>(index)];
        rounds.push_back({book, std::to_string(round % kPagesUsed) + "_" + book});
    }
    return rounds;
}

std::string WriteScript(const std::string& folder) {
    const std::string path = folder + "/rounds.jsonl";
    std::ofstream out(path);
    out << R"({"await": "LobbyScene", "seconds": 120})"
        << "\n";
    for (const Round& round : Rounds()) {
        out << R"({"frame": 160, "tap": "LobbyItem:)" << round.book << "\"}\n"
            << R"({"frame": 220, "tap": "LobbyItem:)" << round.book << "\"}\n"
            << R"({"await": "CatalogScene", "seconds": 60})"
            << "\n"
            << R"({"frame": 60, "tap": "PageCell:)" << round.page << "\"}\n"
            << R"({"await": "ColoringScene", "seconds": 60})"
            << "\n"
            << R"({"frame": 60, "tap": "Instrument:fill"})"
            << "\n"
            << R"({"frame": 70, "pointer": "down", "x": 1024, "y": 768})"
            << "\n"
            << R"({"frame": 72, "pointer": "up", "x": 1024, "y": 768})"
            << "\n"
            << R"({"frame": 150, "tap": "BackButton"})"
            << "\n"
            << R"({"await": "CatalogScene", "seconds": 60})"
            << "\n"
            << R"({"frame": 60, "tap": "CatalogBack"})"
            << "\n"
            << R"({"await": "LobbyScene", "seconds": 60})"
            << "\n";
    }
    out << R"({"frame": )" << kSettledFrame + 10 << R"(, "ui-dump": ")" << folder
        << "/last.json\"}\n";
    return path;
}

struct ChangeFrames {
    // The frames from the one that asks for the change until the new scene is built; the
    // coloring screen saves the page in the one that asks for leaving it.
    double asking = 0;
    // The new scene's first kArrivalFrames frames.
    double arrival = 0;
};

struct RoundRecord {
    // By change, "from>to".
    std::map<std::string, ChangeFrames> changes;
    std::vector<double> restingLobby;
    std::vector<double> lobbyMegabytes;
    std::vector<double> lobbyHeapMegabytes;
    int status = 0;
};

RoundRecord PlayRounds() {
    RoundRecord record;
    TemporaryFolder folder("colorbook-bench");
    setenv("XDG_CACHE_HOME", (folder.path() / "cache").c_str(), 1);
    game::LaunchOptions options;
    options.headless = true;
    options.fast = true;
    options.fixedDt = 1.0 / 60;
    options.screenWidth = 2048;
    options.screenHeight = 1536;
    options.dataDir = (folder.path() / "data").string();
    options.packageDir = COLORBOOK_BENCH_PACKAGE_DIR;
    options.scriptFile = WriteScript(folder.path().string());
    options.logLevel = "error";
    game::Game game(options);

    std::string scene;
    std::string change = "start";
    double asking = 0;
    int framesInScene = 0;
    auto last = std::chrono::steady_clock::now();
    game.ObserveFrames([&] {
        const auto now = std::chrono::steady_clock::now();
        const double ms = std::chrono::duration<double, std::milli>(now - last).count();
        last = now;
        auto& scenes = engine::Application::Instance()->scenes();
        const std::string& current = scenes.activeScene().name();
        if (current != scene) {
            if (!scene.empty()) {
                change = scene + ">" + current;
            }
            scene = current;
            framesInScene = 0;
            double& worst = record.changes[change].asking;
            worst = std::max(worst, asking);
            asking = 0;
        }
        ++framesInScene;
        if (scenes.loadPending()) {
            asking = std::max(asking, ms);
        } else if (framesInScene <= kArrivalFrames) {
            double& worst = record.changes[change].arrival;
            worst = std::max(worst, ms);
        } else if (scene == "LobbyScene") {
            record.restingLobby.push_back(ms);
        }
        if (scene == "LobbyScene" && framesInScene == kSettledFrame) {
            record.lobbyMegabytes.push_back(ResidentMegabytes());
            record.lobbyHeapMegabytes.push_back(HeapMegabytes());
        }
    });
    record.status = game.Run();
    return record;
}

RoundRecord& Played() {
    static RoundRecord record;
    return record;
}

void SceneRounds(benchmark::State& state) {
    for (auto _ : state) {
        Played() = PlayRounds();
    }
    if (Played().status != 0) {
        state.SkipWithError("the game did not finish its rounds");
    }
    state.counters["lobby_visits"] = static_cast<double>(Played().lobbyMegabytes.size());
}

BENCHMARK(SceneRounds)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    RoundRecord& record = Played();
    if (record.status != 0 || record.lobbyMegabytes.size() < kRounds + 1) {
        std::fprintf(stderr, "the rounds did not complete (status %d)\n", record.status);
        return 1;
    }
    RecordPercentiles("RestingLobby", record.restingLobby);
    const double resting = std::max(Results()["RestingLobby"].p50, 1e-6);
    std::printf("resting lobby frame: p50 %.2f ms\n", resting);
    std::printf("longest frame of each scene change (\"start\" is the game's first scene):\n");
    for (const auto& [change, frames] : record.changes) {
        std::printf("  %-26s asking %7.2f ms, arriving %7.2f ms (%.1fx the resting lobby)\n",
                    change.c_str(), frames.asking, frames.arrival,
                    std::max(frames.asking, frames.arrival) / resting);
    }
    // Visit 0 is the first arrival; visit 1 follows the first round.
    std::set<std::string> colored;
    for (const Round& round : Rounds()) {
        colored.insert(round.page);
    }
    const double newThumbnails = static_cast<double>(colored.size() - 1) * kThumbnailMegabytes;
    const double first = record.lobbyMegabytes[1];
    std::printf(
        "resident memory in the lobby: %.1f MB after round 1, %.1f MB after round %d: "
        "growth %.1f MB (the saved thumbnails of the %zu pages colored since take up to "
        "%.1f MB)\n",
        first, record.lobbyMegabytes.back(), kRounds, record.lobbyMegabytes.back() - first,
        colored.size() - 1, newThumbnails);
    const double firstHeap = record.lobbyHeapMegabytes[1];
    std::printf(
        "heap in use in the lobby: %.1f MB after round 1, %.1f MB after round %d: "
        "growth %.1f MB\n",
        firstHeap, record.lobbyHeapMegabytes.back(), kRounds,
        record.lobbyHeapMegabytes.back() - firstHeap);
    return 0;
}
