// Fills of the packaged page "0_animals" at 2048x1536 for three seeds of the outline's closed
// areas (line pixels, alpha above half, are the barrier, as the canvas takes them for a page
// without a usable region map): the largest enclosed area, a small area of a few hundred pixels
// and the background. The page's outline is open line art with few enclosed areas, so a small
// closed square is drawn into an empty corner of it. Each fill is measured against OpenCV's
// flood fill from the same seed on the same outline, when OpenCV was found, against memset of
// as many RGBA bytes as the area has pixels (the bound of any fill) and against memset of each
// of the area's runs (the bound for the area's shape). The region map's largest region and the
// region of median size are filled as well, as a tap fills them in the game: the map closes
// narrow gaps of the lines, so its regions are more, and smaller, than the outline's areas.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/PackagedPage.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/paint/PaintLayer.h"
#include "engine/paint/RegionFill.h"
#include "engine/paint/RegionIndex.h"
#include "engine/platform/Paths.h"
#include "engine/render/Texture.h"

#ifdef COLORBOOK_BENCH_OPENCV
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#endif

namespace {

// Outline pixels above half coverage are lines, as the canvas takes them.
constexpr uint8_t kLineAlpha = 128;
// A small region is the one nearest to this size.
constexpr size_t kSmallPixels = 400;
constexpr size_t kLargePixels = 100000;
// The small closed square: its corner, its side and its line width, in an empty corner.
constexpr int kSquareLeft = 48;
constexpr int kSquareTop = 48;
constexpr int kSquareSide = 26;
constexpr int kSquareLine = 3;

struct Seed {
    std::string name;
    // Which index the region is of: the outline's areas or the packaged region map.
    bool ofRegionMap = false;
    uint16_t region = engine::RegionIndex::kNone;
    int x = 0;
    int y = 0;
};

struct Page {
    std::shared_ptr<engine::Texture> outline;
    engine::RegionIndex areas;
    engine::RegionIndex regionMap;
    std::vector<Seed> seeds;

    const engine::RegionIndex& Of(const Seed& seed) const {
        return seed.ofRegionMap ? regionMap : areas;
    }
};

bool IsLine(const engine::Texture& outline, int x, int y) {
    return outline.pixels()[(static_cast<size_t>(y) * outline.width() + x) * 4 + 3] > kLineAlpha;
}

// A pixel of the region off the lines, in the middle of its longest run of such pixels.
bool PlaceSeed(const Page& page, Seed& seed) {
    int bestLength = 0;
    for (const engine::RegionSpan& span : page.Of(seed).Spans(seed.region)) {
        int x = span.x;
        while (x < span.x + span.length) {
            while (x < span.x + span.length && IsLine(*page.outline, x, span.y)) {
                ++x;
            }
            const int start = x;
            while (x < span.x + span.length && !IsLine(*page.outline, x, span.y)) {
                ++x;
            }
            if (x - start > bestLength) {
                bestLength = x - start;
                seed.x = (start + x) / 2;
                seed.y = span.y;
            }
        }
    }
    return bestLength > 0;
}

// The largest region other than the background.
uint16_t Largest(const engine::RegionIndex& index, uint16_t background) {
    uint16_t largest = engine::RegionIndex::kNone;
    for (size_t id = 0; id < index.regionCount(); ++id) {
        const size_t pixels = index.PixelCount(static_cast<uint16_t>(id));
        if (id != background && pixels > 0 &&
            (largest == engine::RegionIndex::kNone || pixels > index.PixelCount(largest))) {
            largest = static_cast<uint16_t>(id);
        }
    }
    return largest;
}

// The region of median size other than the background; of two in the middle, the larger.
uint16_t Median(const engine::RegionIndex& index, uint16_t background) {
    std::vector<std::pair<size_t, uint16_t>> sizes;
    for (size_t id = 0; id < index.regionCount(); ++id) {
        const size_t pixels = index.PixelCount(static_cast<uint16_t>(id));
        if (id != background && pixels > 0) {
            sizes.emplace_back(pixels, static_cast<uint16_t>(id));
        }
    }
    if (sizes.empty()) {
        return engine::RegionIndex::kNone;
    }
    std::sort(sizes.begin(), sizes.end());
    return sizes[sizes.size() / 2].second;
}

// The region whose size is nearest to kSmallPixels.
uint16_t Small(const engine::RegionIndex& index) {
    const auto gap = [](size_t count) {
        return count > kSmallPixels ? count - kSmallPixels : kSmallPixels - count;
    };
    uint16_t small = engine::RegionIndex::kNone;
    for (size_t id = 0; id < index.regionCount(); ++id) {
        const size_t pixels = index.PixelCount(static_cast<uint16_t>(id));
        if (pixels > 0 &&
            (small == engine::RegionIndex::kNone || gap(pixels) < gap(index.PixelCount(small)))) {
            small = static_cast<uint16_t>(id);
        }
    }
    return small;
}

// The outline with the small closed square drawn into it.
std::shared_ptr<engine::Texture> WithSquare(const engine::Texture& outline) {
    std::vector<uint8_t> rgba = outline.pixels();
    for (int y = kSquareTop; y < kSquareTop + kSquareSide; ++y) {
        for (int x = kSquareLeft; x < kSquareLeft + kSquareSide; ++x) {
            const int inX = std::min(x - kSquareLeft, kSquareLeft + kSquareSide - 1 - x);
            const int inY = std::min(y - kSquareTop, kSquareTop + kSquareSide - 1 - y);
            if (std::min(inX, inY) < kSquareLine) {
                uint8_t* p = rgba.data() + (static_cast<size_t>(y) * outline.width() + x) * 4;
                p[0] = p[1] = p[2] = 0;
                p[3] = 255;
            }
        }
    }
    return std::make_shared<engine::Texture>("outline", outline.width(), outline.height(),
                                             std::move(rgba));
}

// The page and its seeds; no seeds when the package is not there.
const Page& ThePage() {
    static const Page page = [] {
        Page loaded;
        const PackagedPage packaged = PackagedPage::Load();
        if (!packaged.outline) {
            return loaded;
        }
        const auto& outline = packaged.outline;
        const auto& regionMap = packaged.regionMap;
        loaded.outline = WithSquare(*outline);
        loaded.areas = engine::RegionIndex::FromOutline(*loaded.outline);
        loaded.regionMap = engine::RegionIndex::FromRegionMap(*regionMap);
        const uint16_t background = loaded.areas.At(0, 0);
        for (Seed seed :
             {Seed{"largest", false, Largest(loaded.areas, background)},
              Seed{"small", false, Small(loaded.areas)}, Seed{"background", false, background},
              Seed{"map_largest", true, Largest(loaded.regionMap, loaded.regionMap.At(0, 0))},
              Seed{"map_median", true, Median(loaded.regionMap, loaded.regionMap.At(0, 0))}}) {
            if (seed.region != engine::RegionIndex::kNone && PlaceSeed(loaded, seed)) {
                loaded.seeds.push_back(seed);
            }
        }
        return loaded;
    }();
    return page;
}

void RegionFillRun(benchmark::State& state, const Seed& seed) {
    const Page& page = ThePage();
    const engine::RegionIndex& index = page.Of(seed);
    engine::PaintLayer layer(index.width(), index.height());
    const engine::Color colors[2] = {{0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}};
    int turn = 0;
    for (auto _ : state) {
        const engine::PixelRect rect =
            engine::RegionFill::Fill(layer, index, seed.region, colors[turn]);
        benchmark::DoNotOptimize(rect);
        benchmark::ClobberMemory();
        turn ^= 1;
    }
    state.counters["pixels"] = static_cast<double>(index.PixelCount(seed.region));
}

void MemsetSpansRun(benchmark::State& state, const Seed& seed) {
    const Page& page = ThePage();
    const engine::RegionIndex& index = page.Of(seed);
    engine::PaintLayer layer(index.width(), index.height());
    int value = 0x40;
    for (auto _ : state) {
        for (const engine::RegionSpan& span : index.Spans(seed.region)) {
            std::memset(layer.Row(span.y) + static_cast<size_t>(span.x) * 4, value,
                        static_cast<size_t>(span.length) * 4);
        }
        benchmark::DoNotOptimize(layer.pixels().data());
        benchmark::ClobberMemory();
        value ^= 0x80;
    }
}

void MemsetRun(benchmark::State& state, const Seed& seed) {
    const Page& page = ThePage();
    const engine::RegionIndex& index = page.Of(seed);
    std::vector<uint8_t> pixels(static_cast<size_t>(index.width()) * index.height() * 4);
    const size_t bytes = index.PixelCount(seed.region) * 4;
    int value = 0x40;
    for (auto _ : state) {
        std::memset(pixels.data(), value, bytes);
        benchmark::DoNotOptimize(pixels.data());
        benchmark::ClobberMemory();
        value ^= 0x80;
    }
}

#ifdef COLORBOOK_BENCH_OPENCV
// The pixels of the last flood fill of each seed.
std::map<std::string, int> openCvPixels;

void OpenCvRun(benchmark::State& state, const Seed& seed) {
    const Page& page = ThePage();
    const int width = page.outline->width();
    const int height = page.outline->height();
    cv::Mat barrier(height, width, CV_8UC1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            barrier.at<uint8_t>(y, x) = IsLine(*page.outline, x, y) ? 255 : 0;
        }
    }
    // The seed's area changes value every call, so each call fills it again.
    const double values[2] = {64, 192};
    int turn = 0;
    int filled = 0;
    for (auto _ : state) {
        filled = cv::floodFill(barrier, cv::Point(seed.x, seed.y), cv::Scalar(values[turn]),
                               nullptr, cv::Scalar(0), cv::Scalar(0), 4);
        benchmark::DoNotOptimize(barrier.data);
        benchmark::ClobberMemory();
        turn ^= 1;
    }
    state.counters["pixels"] = filled;
    openCvPixels[seed.name] = filled;
}
#endif

void Register(const std::string& name, void (*run)(benchmark::State&, const Seed&),
              const Seed& seed) {
    benchmark::RegisterBenchmark((name + "/" + seed.name).c_str(), run, seed)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
    const Page& page = ThePage();
    if (page.seeds.size() != 5) {
        std::fprintf(stderr, "the packaged page %s is missing or lacks a region to seed\n",
                     PackagedPage::kPage);
        return 1;
    }
    for (const Seed& seed : page.seeds) {
        Register("RegionFill", RegionFillRun, seed);
        Register("Memset", MemsetRun, seed);
        Register("MemsetSpans", MemsetSpansRun, seed);
#ifdef COLORBOOK_BENCH_OPENCV
        if (!seed.ofRegionMap) {
            Register("OpenCV", OpenCvRun, seed);
        }
#endif
    }
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    std::printf("page %s %dx%d: %zu closed areas of the outline, %zu regions in its map\n",
                PackagedPage::kPage, page.areas.width(), page.areas.height(),
                page.areas.regionCount(), page.regionMap.regionCount());
    for (const Seed& seed : page.seeds) {
        const size_t pixels = page.Of(seed).PixelCount(seed.region);
        const double fill = Milliseconds(reporter, "RegionFill/" + seed.name) * 1000;
        const double bound = Milliseconds(reporter, "Memset/" + seed.name) * 1000;
        const double shaped = Milliseconds(reporter, "MemsetSpans/" + seed.name) * 1000;
        std::printf("%-11s %s %u, %zu px in %zu runs, seed (%d, %d)\n", seed.name.c_str(),
                    seed.ofRegionMap ? "map region" : "area", seed.region, pixels,
                    page.Of(seed).Spans(seed.region).size(), seed.x, seed.y);
        std::printf(
            "%-11s fill %.2f us, memset %.2f us, fill / memset x%.2f%s; memset of the "
            "runs %.2f us, fill / that x%.2f\n",
            "", fill, bound, fill / bound, pixels >= kLargePixels ? " (aim <= 2)" : "", shaped,
            fill / shaped);
        if (seed.ofRegionMap) {
            continue;
        }
#ifdef COLORBOOK_BENCH_OPENCV
        const double opencv = Milliseconds(reporter, "OpenCV/" + seed.name) * 1000;
        std::printf("%-11s OpenCV floodFill %d px %.2f us, OpenCV / fill x%.1f (aim >= %s)\n", "",
                    openCvPixels[seed.name], opencv, opencv / fill,
                    seed.name == "small" ? "30" : "5");
#else
        std::printf("%-11s no OpenCV at configure time: no flood-fill baseline\n", "");
#endif
    }
    return 0;
}
