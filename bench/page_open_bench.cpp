// Opening a coloring page of the packaged book at 2048x1536: its outline, region map and
// thumbnail requested through TextureManager until the page announces LOAD_PAINT, against
// loading the same three images straight out of the bundle on the calling thread. The parts of
// a direct load (reading the entries, decoding them, making the textures) are timed as well, so
// that a gap between the two can be placed.

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/assets/ImageDecoder.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"
#include "game/content/AssetBundleManager.h"
#include "game/content/ColoringPageConfig.h"
#include "game/content/ConfigStorage.h"
#include "game/content/ContainerRef.h"
#include "game/content/TextureManager.h"
#include "game/core/Messenger.h"
#include "game/events/SceneLoaderEvents.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

constexpr char kBook[] = "animals";
constexpr char kBundle[] = "animals.4x3";
constexpr int kPages = 15;
// The order in which a catalog cell asks for a page's pictures.
constexpr std::array<const char*, 3> kSuffixes{ColoringPageConfig::regionSuffix,
                                               ColoringPageConfig::iconSuffix,
                                               ColoringPageConfig::outlineSuffix};
// A page that takes longer than this is not going to open.
constexpr auto kPageLimit = std::chrono::seconds(10);

std::string PageId(int index) {
    return std::to_string(index) + "_" + kBook;
}

// The package's 4x3 bundle opened by the content loader of a minimal scene, and a bundle cache
// folder of its own that is removed afterwards.
class PackagedContent {
public:
    PackagedContent() {
        if (cache_.path().empty()) {
            return;
        }
        engine::BundleStore::SetCacheFolder(cache_.path());
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        std::string error;
        bundle_ = engine::Bundle::OpenFile(engine::BundleStore::PackagePath(kBundle), error);
        if (!bundle_) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return;
        }
        auto* content = engine::GameObject::Create("Content");
        content->SetActive(false);
        content->AddComponent<AssetBundleManager>();
        content->AddComponent<TextureManager>();
        content->SetActive(true);
        app_.Step(1.0 / 60);
        ok_ = AssetBundleManager::Instance && TextureManager::Instance;
    }
    PackagedContent(const PackagedContent&) = delete;
    PackagedContent& operator=(const PackagedContent&) = delete;

    bool ok() const { return ok_; }
    engine::Application& app() { return app_; }
    // Steps until the loader has no asset request left.
    void DrainLoads() {
        const CoroutineQueue& queue = AssetBundleManager::Instance->queue();
        while (queue.numActive() > 0 || queue.waiting() > 0) {
            app_.Step(1.0 / 60);
            std::this_thread::yield();
        }
    }
    const engine::Bundle& bundle() const { return *bundle_; }

private:
    TemporaryFolder cache_{"colorbook-page-bench"};
    engine::Application app_;
    std::shared_ptr<engine::Bundle> bundle_;
    bool ok_ = false;
};

struct Opened {
    bool painted = false;
    int frames = 0;
};

// One page opened as the catalog opens it, on a new page object with the managers' caches of
// handed-out textures cleared; the bundle stays open in AssetBundleManager, as it does in the
// game after the first page.
Opened OpenPage(PackagedContent& content, int index) {
    TextureManager::Instance->ClearCache();
    auto page = std::make_shared<ColoringPageConfig>(PageId(index), kBook);
    int loadPaint = 0;
    const Messenger<>::Handler counter = [&loadPaint] { ++loadPaint; };
    Messenger<>::AddListener(SceneLoaderEvents::LOAD_PAINT, counter);
    const std::string ref = ConfigStorage::PackagedBundleUrl(kBundle);
    for (const char* suffix : kSuffixes) {
        TextureManager::Instance->GetAssetFromStreamingAssets(
            ref + "#" + page->UniqueId + suffix,
            ContainerRef<AssetContainer<engine::Texture>>::Of(page));
    }
    Opened opened;
    const auto deadline = std::chrono::steady_clock::now() + kPageLimit;
    while (loadPaint == 0 && std::chrono::steady_clock::now() < deadline) {
        content.app().Step(1.0 / 60);
        ++opened.frames;
        std::this_thread::yield();
    }
    opened.painted = loadPaint > 0;
    Messenger<>::RemoveListener(SceneLoaderEvents::LOAD_PAINT, counter);
    return opened;
}

void PageOpen(benchmark::State& state, PackagedContent& content) {
    int index = 0;
    double frames = 0;
    for (auto _ : state) {
        const Opened opened = OpenPage(content, index);
        if (!opened.painted) {
            state.SkipWithError("the page did not announce LOAD_PAINT");
            break;
        }
        frames += opened.frames;
        // The thumbnail may still be on its way; it must not spill into the next page.
        state.PauseTiming();
        content.DrainLoads();
        state.ResumeTiming();
        index = (index + 1) % kPages;
    }
    state.counters["frames"] = benchmark::Counter(frames, benchmark::Counter::kAvgIterations);
}

std::string AssetName(int index, const char* suffix) {
    return PageId(index) + suffix;
}

void DirectLoad(benchmark::State& state, PackagedContent& content) {
    int index = 0;
    for (auto _ : state) {
        for (const char* suffix : kSuffixes) {
            std::string error;
            auto asset = content.bundle().Load(AssetName(index, suffix), error);
            if (!asset) {
                state.SkipWithError(error.c_str());
                return;
            }
            benchmark::DoNotOptimize(asset->texture->pixels().data());
        }
        index = (index + 1) % kPages;
    }
}

// The stored files of every page, read once.
const std::vector<std::array<std::vector<uint8_t>, 3>>& PageFiles(const engine::Bundle& bundle) {
    static const auto files = [&bundle] {
        std::vector<std::array<std::vector<uint8_t>, 3>> all(kPages);
        for (int index = 0; index < kPages; ++index) {
            for (size_t i = 0; i < kSuffixes.size(); ++i) {
                std::string error;
                all[index][i] = bundle.ReadBytes(AssetName(index, kSuffixes[i]), error)
                                    .value_or(std::vector<uint8_t>{});
            }
        }
        return all;
    }();
    return files;
}

void ReadEntries(benchmark::State& state, PackagedContent& content) {
    int index = 0;
    for (auto _ : state) {
        for (const char* suffix : kSuffixes) {
            std::string error;
            auto bytes = content.bundle().ReadBytes(AssetName(index, suffix), error);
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
void Decode(benchmark::State& state, PackagedContent& content, size_t kind) {
    const auto& files = PageFiles(content.bundle());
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

void MakeTexture(benchmark::State& state, PackagedContent& content, size_t kind) {
    const auto& files = PageFiles(content.bundle());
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

void Register(const std::string& name, std::function<void(benchmark::State&)> function) {
    // Whole cycles over the book's pages, so that every benchmark sees the same pictures.
    benchmark::RegisterBenchmark(name.c_str(), std::move(function))
        ->Iterations(2 * kPages)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

void RegisterAll(PackagedContent& content) {
    Register("PageOpen", [&content](benchmark::State& state) { PageOpen(state, content); });
    Register("DirectLoad", [&content](benchmark::State& state) { DirectLoad(state, content); });
    Register("ReadEntries", [&content](benchmark::State& state) { ReadEntries(state, content); });
    for (size_t kind = 0; kind < kSuffixes.size(); ++kind) {
        Register(std::string("Decode/") + kSuffixes[kind],
                 [&content, kind](benchmark::State& state) { Decode(state, content, kind); });
        Register(std::string("MakeTexture/") + kSuffixes[kind],
                 [&content, kind](benchmark::State& state) { MakeTexture(state, content, kind); });
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogType::WARNING);
    PackagedContent content;
    if (!content.ok()) {
        std::fprintf(stderr, "cannot open the packaged book's bundle\n");
        return 1;
    }
    // Stands in for the statistics collector, which hears of every opened page.
    Messenger<std::string, std::string>::AddListener(ColoringPageConfig::kPageEvent,
                                                     [](const std::string&, const std::string&) {});
    // The bundle is opened for asset loading by the first page, before anything is timed.
    if (!OpenPage(content, 0).painted) {
        std::fprintf(stderr, "the first page did not open\n");
        return 1;
    }
    content.DrainLoads();
    RegisterAll(content);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double open = Milliseconds(reporter, "PageOpen");
    const double direct = Milliseconds(reporter, "DirectLoad");
    std::printf(
        "page 2048x1536 with its outline, region and icon: open %.2f ms, direct load "
        "%.2f ms (x%.2f)\n",
        open, direct, open / direct);
    std::printf("direct load parts: reading the three entries %.2f ms\n",
                Milliseconds(reporter, "ReadEntries"));
    for (const char* suffix : kSuffixes) {
        std::printf("  %s: decoding as RGBA %.2f ms, making the texture %.2f ms\n", suffix,
                    Milliseconds(reporter, std::string("Decode/") + suffix),
                    Milliseconds(reporter, std::string("MakeTexture/") + suffix));
    }
    return 0;
}
