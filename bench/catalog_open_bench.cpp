// Opening a book's catalog at 2048x1536 with the bundles cached: from asking the scene loader
// for the catalog until every cell of the book shows its thumbnail, against decoding the same
// fifteen thumbnails straight out of the icons bundle on the calling thread.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "bench/MedianReporter.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Preferences.h"
#include "game/app/CatalogSceneBuilder.h"
#include "game/app/StartSceneBuilder.h"
#include "game/catalog/CatalogController.h"
#include "game/content/BookStorage.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"
#include "game/screen/ResolutionsController.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

// Also part of the thumbnails' asset names: page 3's icon is loaded as "3_animals_icon".
constexpr char kBook[] = "animals";
// The least number of cells CellsShown accepts, and the exact number of icons DirectDecode loads,
// indices 0 to 14. Both sides of the printed ratio cover the same pictures only while this matches
// the book.
constexpr int kPages = 15;
// Applies to each StepUntil call on its own, so Open, which waits twice, can take about 60 seconds
// to fail.
constexpr auto kLimit = std::chrono::seconds(30);
constexpr int kElsewhere = 1;

// The start scene offline, on a data and a bundle cache folder of its own, until every book is
// built and every thumbnail of the book is in.
class CatalogContent {
public:
    // Each early return leaves ok_ false, which main tests before it uses the object.
    CatalogContent() {
        if (data_.path().empty() || cache_.path().empty()) {
            return;
        }
        std::string error;
        if (!engine::Paths::SetDataFolder(data_.path(), error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        // Comes after the switch of data folder, so that values loaded earlier do not carry over
        // into the bench's own folder.
        engine::Preferences::Reload();
        engine::BundleStore::SetCacheFolder(cache_.path());
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        // The size has to be in place before the resolutions are recalculated from it; 2048 by
        // 1536 is exactly 4 to 3.
        engine::DeviceInfo::SetScreen(2048, 1536);
        ResolutionsController::Recalculate();
        // Frames are given a fixed length of 1/60 s, while the wait limit and the benchmark run on
        // the real clock.
        app_.SetFixedFrameTime(1.0 / 60);
        StartSceneData data;
        // No address, no valid port and no list of alternatives leave the start scene nothing to
        // connect to.
        data.connection.serverIp.clear();
        data.connection.serverPort = -1;
        data.connection.ipList.list.clear();
        // The data is captured by copy because the registered builder outlives this constructor's
        // local.
        app_.scenes().Register(StartSceneBuilder::kBuildIndex, "StartScene",
                               [data](engine::Scene& s) { StartSceneBuilder::Build(s, data); });
        app_.scenes().Register(kElsewhere, "Elsewhere", [](engine::Scene&) {});
        app_.scenes().Register(CatalogSceneBuilder::kBuildIndex, CatalogSceneBuilder::kName,
                               [](engine::Scene& s) { CatalogSceneBuilder::Build(s); });
        if (!app_.scenes().LoadScene(StartSceneBuilder::kBuildIndex)) {
            return;
        }
        ok_ = StepUntil([] {
            // The storage appears only once the start scene is running, so a null instance means
            // keep stepping, not failure.
            if (!BookStorage::Instance || !BookStorage::Instance->IsBookCacheReady()) {
                return false;
            }
            for (const auto& view : BookStorage::Instance->GetIconViews(kBook)) {
                if (!view->icon) {
                    return false;
                }
            }
            return true;
        });
    }

    bool ok() const { return ok_; }

    template <class Done>
    bool StepUntil(Done done) {
        // The condition is tested before the first step, so one that already holds costs no frame.
        // The deadline is looked at only between steps, so one long step can overrun it.
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            app_.Step();
            // Offers the core to other threads between frames without a sleep, which would add a
            // fixed delay to the measured time.
            std::this_thread::yield();
        }
        return true;
    }

    // Every cell of the book in the middle shows its thumbnail.
    static bool CellsShown() {
        // Looked up afresh on every call, since the list belongs to a scene that is replaced
        // between openings. Anything not there yet gives false, and StepUntil goes on stepping.
        auto* list = engine::GameObject::Find("CatalogList");
        auto* controller = list ? list->GetComponent<CatalogController>() : nullptr;
        CatalogViewHolder* active = controller ? controller->ActiveViewHolder() : nullptr;
        if (!active || active->BookKey != kBook ||
            static_cast<int>(active->iconControllers.size()) < kPages) {
            return false;
        }
        for (const auto& cell : active->iconControllers) {
            // The cell must show the very sprite its page's icon view holds, so a cell still empty
            // or showing another picture does not count. The constructor has already waited for
            // those icons.
            if (!cell || !cell->page || !cell->outlineIconImg ||
                cell->outlineIconImg->sprite() != cell->page->iconPV->icon) {
                return false;
            }
        }
        return true;
    }

    // A new catalog scene each time: the cells of the last one are gone once it is replaced.
    bool Open() {
        // The cells are examined only after the catalog has become the active scene, because the
        // second wait is skipped when the first fails.
        Messenger<std::string>::Broadcast(SceneLoaderEvents::LOAD_CATALOG, std::string(kBook));
        return StepUntil([this] {
                   return app_.scenes().activeScene().buildIndex() ==
                          CatalogSceneBuilder::kBuildIndex;
               }) &&
               StepUntil(CellsShown);
    }

    // An empty scene in between, as the coloring scene would be.
    bool Leave() {
        // LoadScene's result alone is not enough; the switch itself is awaited. If the old catalog
        // were still active, the next Open would find its scene and cells at once and measure
        // nothing.
        return app_.scenes().LoadScene(kElsewhere) &&
               StepUntil([this] { return app_.scenes().activeScene().buildIndex() == kElsewhere; });
    }

private:
    // Members are destroyed in reverse order, so the application goes before the folders it works
    // in are removed.
    TemporaryFolder data_{"colorbook-catalog-bench-data"};
    TemporaryFolder cache_{"colorbook-catalog-bench-cache"};
    engine::Application app_;
    bool ok_ = false;
};

void CatalogOpen(benchmark::State& state, CatalogContent& content) {
    for (auto _ : state) {
        if (!content.Open()) {
            state.SkipWithError("the catalog did not show every thumbnail");
            return;
        }
        // Going back to the empty scene is needed before the next opening but is no part of its
        // cost.
        state.PauseTiming();
        const bool left = content.Leave();
        // Resumed before the result is looked at, so that every pause is paired with a resume on
        // the failing path too.
        state.ResumeTiming();
        if (!left) {
            state.SkipWithError("the catalog could not be left");
            return;
        }
    }
}

void DirectDecode(benchmark::State& state, const engine::Bundle& icons) {
    for (auto _ : state) {
        // One iteration is all fifteen thumbnails, to match one opening of the catalog. The bundle
        // was opened beforehand, so opening it is not counted.
        for (int index = 0; index < kPages; ++index) {
            std::string error;
            auto asset = icons.Load(std::to_string(index) + "_" + kBook + "_icon", error);
            if (!asset || !asset->texture) {
                state.SkipWithError(error.c_str());
                return;
            }
            // Keeps the compiler from dropping a result nothing else reads.
            benchmark::DoNotOptimize(asset->texture->pixels().data());
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogType::ERROR);
    CatalogContent content;
    if (!content.ok()) {
        std::fprintf(stderr, "the books and their thumbnails did not arrive\n");
        return 1;
    }
    std::string error;
    // Opened after the content object, whose constructor sets the package folder.
    const auto icons = engine::Bundle::OpenFile(engine::BundleStore::PackagePath("icons"), error);
    if (!icons) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    // The first catalog reads the animations; what is timed finds them read.
    if (!content.Open()) {
        std::fprintf(stderr, "the first catalog did not open\n");
        return 1;
    }
    // The first timed opening must start from the empty scene, as the later ones do.
    if (!content.Leave()) {
        std::fprintf(stderr, "the first catalog could not be left\n");
        return 1;
    }
    for (const char* name : {"CatalogOpen", "DirectDecode"}) {
        const std::string benchmarkName = name;
        // Ten iterations in five repetitions make 50 timed openings. The content and the bundle
        // are captured by reference, which holds because both live in main until the run is over;
        // the name is a copy, as the loop variable is gone by then.
        benchmark::RegisterBenchmark(name,
                                     [&content, &icons, benchmarkName](benchmark::State& state) {
                                         if (benchmarkName == "CatalogOpen") {
                                             CatalogOpen(state, content);
                                         } else {
                                             DirectDecode(state, *icons);
                                         }
                                     })
            ->Iterations(10)
            ->Repetitions(5)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
    }
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    // NaN when the command line filtered the benchmark out, and the ratio below then prints as NaN
    // too.
    const double open = Milliseconds(reporter, "CatalogOpen");
    const double direct = Milliseconds(reporter, "DirectDecode");
    std::printf(
        "catalog of %s with its %d thumbnails: open %.2f ms, decoding them straight from the "
        "bundle %.2f ms (x%.2f)\n",
        kBook, kPages, open, direct, open / direct);
    return 0;
}
