// 1,000 dabs of a 48-pixel soft brush on a 2048x1536 page: the stroke kernel clipped to the
// region under each dab, the same kernel unclipped, and the float blend a plain implementation
// would write over the dab's circle, to show what the cached 8-bit masks and the region compare
// in the blending loop cost and save.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/paint/StrokeRenderer.h"

namespace {

// Stamps the same thousand dabs on a page-sized paint layer by three methods and prints how their
// times compare. Kernel serves two of them, differing only in the region id passed with each dab,
// and FloatBlend does its own arithmetic on the same centres, colour and diameter. Regions,
// centres, ids and the mask are prepared before the timed loops, so only the blending is measured.
// The layer is not cleared between iterations, so later passes blend over paint that is already
// there.
constexpr int kPageWidth = 2048;
constexpr int kPageHeight = 1536;
constexpr int kDabs = 1000;
constexpr float kDiameter = 48;
constexpr float kHardness = 0.3f;
constexpr engine::Color kColor{0.8f, 0.3f, 0.2f, 1};

// Bands of regions a quarter of the page wide and a third high, as large areas of a page.
engine::RegionIndex Regions() {
    std::vector<uint8_t> rgba(static_cast<size_t>(kPageWidth) * kPageHeight * 4);
    for (int y = 0; y < kPageHeight; ++y) {
        for (int x = 0; x < kPageWidth; ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * kPageWidth + x) * 4;
            // Four columns and three rows of 512-pixel squares, numbered 0 to 11 in all three
            // channels: x 1100, y 600 gives 2 + 4 * 1 = 6.
            p[0] = p[1] = p[2] = static_cast<uint8_t>(x / 512 + 4 * (y / 512));
            p[3] = 255;
        }
    }
    return engine::RegionIndex::FromRegionMap(
        engine::Texture("regions", kPageWidth, kPageHeight, std::move(rgba)));
}

// Dab centres along a wavy stroke over the page, at the paintbrush's spacing.
std::vector<engine::Vector2> Centres() {
    std::vector<engine::Vector2> centres;
    for (int i = 0; i < kDabs; ++i) {
        // Steps of 5.76 pixels, so neighbouring dabs overlap heavily. The stroke starts a new row
        // after 1800 pixels: dab 400 has t = 2304, which is row 1 and x = 604, with y near 554.
        // The centres keep to x 100 to 1900 and y 80 to 1220, so no dab of radius 24 is cut off by
        // the page's edge.
        const float t = static_cast<float>(i) * kDiameter * 0.12f;
        const float row = std::floor(t / 1800);
        centres.push_back({100 + std::fmod(t, 1800.0f), 200 + row * 300 + 120 * std::sin(t / 90)});
    }
    return centres;
}

void Kernel(benchmark::State& state, bool clipped) {
    const engine::RegionIndex regions = Regions();
    const std::vector<engine::Vector2> centres = Centres();
    std::vector<uint16_t> ids;
    for (const engine::Vector2& c : centres) {
        // The region under the dab's centre is the one it may paint; kNone stands for no clipping.
        // Looking the ids up here keeps that cost out of the clipped time.
        ids.push_back(clipped ? regions.At(static_cast<int>(c.x), static_cast<int>(c.y))
                              : engine::RegionIndex::kNone);
    }
    // The layer, regions and mask must outlive their use by the renderer, so they are held for the
    // whole run.
    engine::PaintLayer layer(kPageWidth, kPageHeight);
    engine::StrokeRenderer renderer(layer, regions, nullptr);
    const auto mask = engine::DabMask::Get(kDiameter, kHardness);
    for (auto _ : state) {
        for (int i = 0; i < kDabs; ++i) {
            renderer.StampDab(*mask, centres[i], kColor, ids[i]);
        }
        benchmark::DoNotOptimize(layer.pixels().data());
        // Together with the line above, this forces the pixel writes to be carried out in each
        // iteration, though nothing reads them afterwards.
        benchmark::ClobberMemory();
    }
}

// The blend a plain implementation writes: over the pixels whose centre lies inside the dab's
// circle, coverage from the distance and straight-alpha "over" in floats, each channel rounded
// once as it is stored.
void FloatBlend(benchmark::State& state) {
    const std::vector<engine::Vector2> centres = Centres();
    engine::PaintLayer layer(kPageWidth, kPageHeight);
    const float radius = kDiameter / 2;
    const float fade = std::max(radius * (1 - kHardness), 1.0f);
    const float src[3] = {kColor.r, kColor.g, kColor.b};
    for (auto _ : state) {
        for (const engine::Vector2& c : centres) {
            // Placed on whole pixels as the stroke kernel places its mask.
            const float cx = static_cast<float>(std::lround(c.x - radius)) + radius;
            const float cy = static_cast<float>(std::lround(c.y - radius)) + radius;
            const int yBegin = std::max(static_cast<int>(std::ceil(cy - radius - 0.5f)), 0);
            const int yEnd =
                std::min(static_cast<int>(std::floor(cy + radius - 0.5f)) + 1, kPageHeight);
            for (int y = yBegin; y < yEnd; ++y) {
                const float dy = static_cast<float>(y) + 0.5f - cy;
                const float half = std::sqrt(std::max(radius * radius - dy * dy, 0.0f));
                const int xBegin = std::max(static_cast<int>(std::ceil(cx - half - 0.5f)), 0);
                const int xEnd =
                    std::min(static_cast<int>(std::floor(cx + half - 0.5f)) + 1, kPageWidth);
                uint8_t* row = layer.Row(y);
                for (int x = xBegin; x < xEnd; ++x) {
                    const float dx = static_cast<float>(x) + 0.5f - cx;
                    const float distance = std::sqrt(dx * dx + dy * dy);
                    const float sa =
                        std::clamp((radius + 0.5f - distance) / fade, 0.0f, 1.0f) * kColor.a;
                    uint8_t* d = row + static_cast<size_t>(x) * 4;
                    const float da = d[3] / 255.0f;
                    const float outA = sa + da * (1 - sa);
                    if (outA <= 0) {
                        continue;
                    }
                    const float keep = da * (1 - sa) / 255.0f;
                    const float scale = 255 / outA;
                    for (int ch = 0; ch < 3; ++ch) {
                        const float value = (src[ch] * sa + d[ch] * keep) * scale;
                        d[ch] = static_cast<uint8_t>(value + 0.5f);
                    }
                    d[3] = static_cast<uint8_t>(outA * 255 + 0.5f);
                }
            }
        }
        benchmark::DoNotOptimize(layer.pixels().data());
        benchmark::ClobberMemory();
    }
}

void RegisterAll() {
    // The last argument is handed to Kernel as clipped, which makes two benchmarks of one
    // function.
    benchmark::RegisterBenchmark("Clipped", Kernel, true)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Unclipped", Kernel, false)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FloatBlend", FloatBlend)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    RegisterAll();
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double clipped = Milliseconds(reporter, "Clipped");
    const double unclipped = Milliseconds(reporter, "Unclipped");
    const double straight = Milliseconds(reporter, "FloatBlend");
    std::printf("%d dabs of %.0f px: clipped %.3f ms, unclipped %.3f ms, float blend %.3f ms\n",
                kDabs, kDiameter, clipped, unclipped, straight);
    // The aims are only printed; missing them does not change the exit code. A clipped time of 1.2
    // ms against 1.0 ms unclipped would just meet the first.
    std::printf(
        "clipped / unclipped x%.2f (aim <= 1.20), clipped / float blend x%.2f (aim <= 0.33)\n",
        clipped / unclipped, clipped / straight);
    return 0;
}
