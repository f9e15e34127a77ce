// Opening a coloring page of the packaged book at 2048x1536 in the whole game on its embedded
// server: from the frame that selects the page until the first frame the coloring screen shows
// it, once right after start (as --open-page does) and then from the catalog's page cells;
// against reading and decoding the page's outline and region map as they are stored, on the
// calling thread, in the same run. The parts of a direct load (reading the entries, decoding
// them as RGBA, making the textures) are timed as well, so that a gap can be placed.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"
#include "game/app/Game.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/PageOpener.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

constexpr char kBook[] = "animals";
constexpr char kBundle[] = "animals.4x3";
constexpr int kPages = 15;
// The page --open-page opens, then the pages opened one after another once the game has settled.
constexpr char kFirstPage[] = "0_animals";
constexpr std::array<int, 5> kLaterPages{1, 2, 3, 4, 5};
// Frames the coloring screen shows a page before the next one is opened.
constexpr int kShowFrames = 30;
// The order in which a catalog cell asks for a page's pictures.
constexpr std::array<const char*, 3> kSuffixes{ColoringPageConfig::regionSuffix,
                                               ColoringPageConfig::iconSuffix,
                                               ColoringPageConfig::outlineSuffix};
// What the coloring screen waits for.
constexpr std::array<const char*, 2> kShown{ColoringPageConfig::regionSuffix,
                                            ColoringPageConfig::outlineSuffix};

std::string PageId(int index) {
    return std::to_string(index) + "_" + kBook;
}

std::string AssetName(int index, const char* suffix) {
    return PageId(index) + suffix;
}

const engine::Bundle& PackagedBundle() {
    static const std::shared_ptr<engine::Bundle> bundle = [] {
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        std::string error;
        auto opened = engine::Bundle::OpenFile(engine::BundleStore::PackagePath(kBundle), error);
        if (!opened) {
            std::fprintf(stderr, "cannot open the packaged book's bundle: %s\n", error.c_str());
            std::exit(1);
        }
        return opened;
    }();
    return *bundle;
}

// The stored files of every page, read once, in kSuffixes order.
const std::vector<std::array<std::vector<uint8_t>, 3>>& PageFiles() {
    static const auto files = [] {
        std::vector<std::array<std::vector<uint8_t>, 3>> all(kPages);
        for (int index = 0; index < kPages; ++index) {
            for (size_t i = 0; i < kSuffixes.size(); ++i) {
                std::string error;
                all[index][i] = PackagedBundle()
                                    .ReadBytes(AssetName(index, kSuffixes[i]), error)
                                    .value_or(std::vector<uint8_t>{});
            }
        }
        return all;
    }();
    return files;
}

// What the page's screen needs at the least: its two pictures read and decoded as stored.
void RawDecode(benchmark::State& state) {
    int index = 0;
    for (auto _ : state) {
        for (const char* suffix : kShown) {
            std::string error;
            auto bytes = PackagedBundle().ReadBytes(AssetName(index, suffix), error);
            auto image = bytes ? engine::ImageDecoder::Decode(*bytes, "page", error) : std::nullopt;
            if (!image) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(image->pixels.data());
        }
        index = (index + 1) % kPages;
    }
}

void DirectLoad(benchmark::State& state) {
    int index = 0;
    for (auto _ : state) {
        for (const char* suffix : kSuffixes) {
            std::string error;
            auto asset = PackagedBundle().Load(AssetName(index, suffix), error);
            if (!asset) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(asset->texture->pixels().data());
        }
        index = (index + 1) % kPages;
    }
}

void ReadEntries(benchmark::State& state) {
    int index = 0;
    for (auto _ : state) {
        for (const char* suffix : kSuffixes) {
            std::string error;
            auto bytes = PackagedBundle().ReadBytes(AssetName(index, suffix), error);
            if (!bytes) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(bytes->data());
        }
        index = (index + 1) % kPages;
    }
}

// One kind of picture (an index into kSuffixes) of every page in turn.
void Decode(benchmark::State& state, size_t kind) {
    const auto& files = PageFiles();
    int index = 0;
    for (auto _ : state) {
        std::string error;
        auto image = engine::ImageDecoder::Decode(files[index][kind], "page", error, 4);
        if (!image) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(image->pixels.data());
        index = (index + 1) % kPages;
    }
}

void MakeTexture(benchmark::State& state, size_t kind) {
    const auto& files = PageFiles();
    std::vector<engine::DecodedImage> images;
    for (int index = 0; index < kPages; ++index) {
        std::string error;
        images.push_back(engine::ImageDecoder::Decode(files[index][kind], "page", error, 4)
                             .value_or(engine::DecodedImage{}));
    }
    int index = 0;
    for (auto _ : state) {
        // Handed over as the bundle hands over what it decoded.
        state.PauseTiming();
        engine::DecodedImage image = images[index];
        state.ResumeTiming();
        auto texture = engine::Texture::FromImage(std::move(image), "page");
        if (!texture) {
            state.SkipWithError("the image makes no texture");
            return;
        }
        benchmark::DoNotOptimize(texture->pixels().data());
        index = (index + 1) % kPages;
    }
}

// One opening: the page, and the milliseconds from the end of the frame before the one that
// selected it to the end of the first frame that showed it.
struct Opening {
    std::string page;
    double ms = 0;
};

struct Played {
    std::vector<Opening> openings;
    // From the game's start to the first frame showing the first page.
    double startToFirstPage = 0;
    int status = 0;
};

// Frames the script gives the later pages; the run ends sooner, once the last page has been
// shown, since on a loaded machine a page may take far longer to load than fast frames last.
constexpr int kScriptFrames = 200000;

// Waits for the page that --open-page opens, then for the later pages.
std::string WriteScript(const std::string& folder) {
    const std::string path = folder + "/open.jsonl";
    std::ofstream(path) << R"({"await": "ColoringScene", "seconds": 60})"
                        << "\n"
                        << R"({"frame": )" << kScriptFrames << R"(, "tap": "Instrument:fill"})"
                        << "\n";
    return path;
}

// Opens the page as a tap on its catalog cell does.
void OpenLater(int index) {
    auto* object = engine::GameObject::Create("LaterPageOpener");
    object->SetActive(false);
    object->AddComponent<PageOpener>()->pageId = PageId(index);
    object->SetActive(true);
}

// The page the coloring screen shows in this frame, empty when none.
std::string ShownPage() {
    auto& scenes = engine::Application::Instance()->scenes();
    if (scenes.activeScene().name() != "ColoringScene") {
        return {};
    }
    engine::GameObject* object = engine::GameObject::Find("PaintCanvas");
    const auto* view = object ? object->GetComponent<engine::PaintCanvasView>() : nullptr;
    return view && view->canvas().hasPage() && view->picture() ? view->canvas().pageId()
                                                               : std::string();
}

Played Play() {
    Played played;
    TemporaryFolder folder("colorbook-page-bench");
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
    options.openPage = kFirstPage;
    options.logLevel = "error";
    const auto start = std::chrono::steady_clock::now();
    game::Game game(options);

    auto lastFrameEnd = start;
    auto selectedAfter = start;
    std::string selected;
    std::string shown;
    int shownFrames = 0;
    game.ObserveFrames([&] {
        const auto now = std::chrono::steady_clock::now();
        const auto page = engine::PaintCanvasView::SelectedPage();
        const std::string id = page ? page->UniqueId : std::string();
        if (!id.empty() && id != selected && id != shown) {
            selected = id;
            selectedAfter = lastFrameEnd;
        }
        const std::string showing = ShownPage();
        if (!showing.empty() && showing == selected && showing != shown) {
            shown = showing;
            shownFrames = 0;
            played.openings.push_back(
                {showing, std::chrono::duration<double, std::milli>(now - selectedAfter).count()});
            if (played.openings.size() == 1) {
                played.startToFirstPage =
                    std::chrono::duration<double, std::milli>(now - start).count();
            }
        }
        // The next page once this one has been on the screen for a while.
        const size_t later = played.openings.size() - 1;
        if (!shown.empty() && shown == selected && ++shownFrames == kShowFrames) {
            if (later < kLaterPages.size()) {
                OpenLater(kLaterPages[later]);
            } else {
                engine::Application::Instance()->Quit();
            }
        }
        lastFrameEnd = now;
    });
    played.status = game.Run();
    return played;
}

Played& ThePlay() {
    static Played played;
    return played;
}

bool Complete(const Played& played) {
    return played.status == 0 && played.openings.size() == kLaterPages.size() + 1;
}

void PageOpenInGame(benchmark::State& state) {
    for (auto _ : state) {
        ThePlay() = Play();
    }
    if (!Complete(ThePlay())) {
        state.SkipWithError("the game did not open every page");
    }
}

void Register(const std::string& name, std::function<void(benchmark::State&)> function) {
    // Whole cycles over the book's pages, so that every benchmark sees the same pictures.
    benchmark::RegisterBenchmark(name.c_str(), std::move(function))
        ->Iterations(2 * kPages)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

void RegisterAll() {
    Register("RawDecode", RawDecode);
    Register("DirectLoad", DirectLoad);
    Register("ReadEntries", ReadEntries);
    for (size_t kind = 0; kind < kSuffixes.size(); ++kind) {
        Register(std::string("Decode/") + kSuffixes[kind],
                 [kind](benchmark::State& state) { Decode(state, kind); });
        Register(std::string("MakeTexture/") + kSuffixes[kind],
                 [kind](benchmark::State& state) { MakeTexture(state, kind); });
    }
    benchmark::RegisterBenchmark("PageOpenInGame", PageOpenInGame)
        ->Iterations(1)
        ->Unit(benchmark::kSecond);
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogType::WARNING);
    PageFiles();
    RegisterAll();
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const Played& played = ThePlay();
    if (!Complete(played)) {
        std::fprintf(stderr, "the game did not open every page (status %d, %zu opened)\n",
                     played.status, played.openings.size());
        return 1;
    }
    const double raw = Milliseconds(reporter, "RawDecode");
    const double afterStart = played.openings.front().ms;
    std::vector<double> later;
    for (size_t i = 1; i < played.openings.size(); ++i) {
        later.push_back(played.openings[i].ms);
    }
    const double settled = Median(later);
    std::printf("page 2048x1536, outline and region read and decoded as stored: %.2f ms\n", raw);
    std::printf(
        "selected to first frame showing it: right after start %.2f ms (x%.2f), in the settled "
        "game median %.2f ms (x%.2f) of",
        afterStart, afterStart / raw, settled, settled / raw);
    for (double ms : later) {
        std::printf(" %.1f", ms);
    }
    std::printf("\ngame start to the page --open-page opens shown: %.1f ms\n",
                played.startToFirstPage);
    std::printf("direct load with the icon: %.2f ms; reading the three entries %.2f ms\n",
                Milliseconds(reporter, "DirectLoad"), Milliseconds(reporter, "ReadEntries"));
    for (size_t kind = 0; kind < kSuffixes.size(); ++kind) {
        std::printf("  %s: decoding as RGBA %.2f ms, making the texture %.2f ms\n", kSuffixes[kind],
                    Milliseconds(reporter, std::string("Decode/") + kSuffixes[kind]),
                    Milliseconds(reporter, std::string("MakeTexture/") + kSuffixes[kind]));
    }
    return 0;
}
