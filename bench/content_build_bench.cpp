// The content build's cost per page: a page's pictures for all four screen classes (thumbnail,
// outlines and region maps, encoded and checked) against rasterising its SVG alone at the same
// sizes; one class's region map and its check against rasterising that class's lines; and the
// sample of pages built on one thread and on every core this process may use, from which the
// time for the 120 pages of the eight books is estimated.

#include <benchmark/benchmark.h>
#include <sched.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "bench/MedianReporter.h"
#include "builder/BookList.h"
#include "builder/ContentArguments.h"
#include "builder/PageRenderer.h"
#include "builder/PngEncoder.h"
#include "builder/RegionMapBuilder.h"
#include "builder/RegionMapCheck.h"
#include "builder/SvgArt.h"
#include "builder/WorkPool.h"

using namespace builder;

namespace {

// Picks a few sample pages, registers every benchmark on that one list and turns the medians into
// a cost per page and an estimate for all books. The single-threaded benchmarks walk the list with
// a wrapping index, one page per iteration, while SampleOnThreads builds the whole list in each
// iteration. The region map and outline benchmarks take their input from layers rendered once and
// shared, so that they time their own step alone. Results travel from the benchmarks to main
// through the reporter, keyed by the registered names.
const std::vector<std::string> kClasses{"4x3", "16x9", "18x9", "21x9"};
constexpr size_t kBookPages = 120;

// The bench has no define for the authored data, so the book list is found beside its source.
const std::filesystem::path kBooksFile =
    std::filesystem::path(__FILE__).parent_path().parent_path() / "content/data/books.json";

// The first page of every other book, which keeps the default run short.
std::vector<std::filesystem::path> SamplePages(const std::filesystem::path& artDir,
                                               std::string& error) {
    // An empty result means either that the book list could not be loaded, with the error filled
    // in, or that no sampled book had page art.
    std::vector<std::filesystem::path> pages;
    auto list = BookList::Load(kBooksFile, error);
    if (!list) {
        return pages;
    }
    // For eight books the indexes are 0, 2, 4 and 6, so at most four pages are sampled.
    for (size_t b = 0; b < list->books.size(); b += 2) {
        if (!list->books[b].pageArt.empty()) {
            pages.push_back(SvgArt::FileOf(artDir, list->books[b].pageArt.front()));
        }
    }
    return pages;
}

// The line group of every sample page at 4x3, rendered once.
const std::vector<engine::DecodedImage>& LinesOf(const std::vector<std::filesystem::path>& pages) {
    static const std::vector<engine::DecodedImage> lines = [&pages] {
        std::vector<engine::DecodedImage> all;
        int width = 0;
        int height = 0;
        ContentArguments::ClassSize(kClasses.front(), width, height);
        for (const std::filesystem::path& page : pages) {
            std::string error;
            auto art = SvgArt::Load(page, error);
            all.push_back(
                art ? art->Render(SvgArt::Layer::LINE, width, height, PageRenderer::kPageMargin)
                    : engine::DecodedImage{});
        }
        return all;
    }();
    return lines;
}

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    // The affinity mask counts the cores this process may run on, which can be fewer than the
    // machine has. If it cannot be read, one thread is assumed, and the result is at least 1.
    if (sched_getaffinity(0, sizeof set, &set) != 0) {
        return 1;
    }
    return static_cast<unsigned>(std::max(CPU_COUNT(&set), 1));
}

// One page after another, timed per page.
void PageBuild(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    const RegionMapOptions options;
    size_t index = 0;
    for (auto _ : state) {
        // The pictures are made anew in each iteration, so allocating and releasing them is part
        // of the measured time.
        PagePictures pictures;
        std::string error;
        if (!PageRenderer::Render(pages[index], kClasses, options, pictures, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(pictures.classes.data());
        // The list must not be empty here, or this would divide by zero; main stops before
        // registering anything when it is.
        index = (index + 1) % pages.size();
    }
}

// What PageRenderer rasterises: the thumbnail's lines and both layers of every class.
void SvgRasterise(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    size_t index = 0;
    for (auto _ : state) {
        std::string error;
        // Loading the SVG belongs to the timed work, since it happens once per page and not once
        // per size.
        auto art = SvgArt::Load(pages[index], error);
        if (!art) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::DecodedImage icon = art->Render(SvgArt::Layer::LINE, PageRenderer::kIconSide,
                                                PageRenderer::kIconSide, PageRenderer::kIconMargin);
        benchmark::DoNotOptimize(icon.pixels.data());
        // With the icon above, one iteration makes 1 + 4 x 2 = 9 renderings from a single loaded
        // SVG.
        for (const std::string& screenClass : kClasses) {
            int width = 0;
            int height = 0;
            ContentArguments::ClassSize(screenClass, width, height);
            for (const SvgArt::Layer layer : {SvgArt::Layer::COLOR, SvgArt::Layer::LINE}) {
                engine::DecodedImage image =
                    art->Render(layer, width, height, PageRenderer::kPageMargin);
                benchmark::DoNotOptimize(image.pixels.data());
            }
        }
        index = (index + 1) % pages.size();
    }
}

// Loading a page and rasterising its lines at 4x3: what one class's region map starts from.
void LineRaster4x3(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    int width = 0;
    int height = 0;
    ContentArguments::ClassSize(kClasses.front(), width, height);
    size_t index = 0;
    for (auto _ : state) {
        std::string error;
        auto art = SvgArt::Load(pages[index], error);
        if (!art) {
            state.SkipWithError(error.c_str());
            return;
        }
        engine::DecodedImage image =
            art->Render(SvgArt::Layer::LINE, width, height, PageRenderer::kPageMargin);
        benchmark::DoNotOptimize(image.pixels.data());
        index = (index + 1) % pages.size();
    }
}

// The region map of one class, from lines rendered beforehand.
void RegionMap4x3(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    const std::vector<engine::DecodedImage>& lines = LinesOf(pages);
    const RegionMapOptions options;
    size_t index = 0;
    for (auto _ : state) {
        std::string error;
        auto map = RegionMapBuilder::Build(lines[index], options, error);
        if (!map) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(map->image.pixels.data());
        index = (index + 1) % pages.size();
    }
}

// The build's check of one class's region map against its lines.
void RegionCheck4x3(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    const std::vector<engine::DecodedImage>& lines = LinesOf(pages);
    const RegionMapOptions options;
    std::vector<engine::DecodedImage> maps;
    for (const engine::DecodedImage& line : lines) {
        std::string error;
        maps.push_back(RegionMapBuilder::Build(line, options, error).value_or(RegionMap{}).image);
    }
    size_t index = 0;
    for (auto _ : state) {
        const RegionMapFindings findings =
            RegionMapCheck::Check(lines[index], maps[index], options);
        benchmark::DoNotOptimize(findings.edgePixels);
        index = (index + 1) % pages.size();
    }
}

// The outline of one class as the bundles carry it: grey and alpha, grey always 0.
void EncodeOutline4x3(benchmark::State& state, const std::vector<std::filesystem::path>& pages) {
    std::vector<engine::DecodedImage> outlines;
    for (const engine::DecodedImage& line : LinesOf(pages)) {
        engine::DecodedImage outline{line.width, line.height, 2, {}};
        outline.pixels.assign(line.pixels.size() / 2, 0);
        for (size_t i = 0; i * 4 < line.pixels.size(); ++i) {
            outline.pixels[i * 2 + 1] = line.pixels[i * 4 + 3];
        }
        outlines.push_back(std::move(outline));
    }
    size_t index = 0;
    for (auto _ : state) {
        std::string error;
        auto png = PngEncoder::Encode(outlines[index], error);
        if (!png) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(png->data());
        index = (index + 1) % pages.size();
    }
}

// The whole sample at once on the given threads, as the builder runs its page jobs.
void SampleOnThreads(benchmark::State& state, const std::vector<std::filesystem::path>& pages,
                     unsigned threads) {
    const RegionMapOptions options;
    // Every page has its own element, sized before the threads start, so a job writes only
    // pictures[index] and needs no lock. The vector must not be resized while jobs run.
    std::vector<PagePictures> pictures(pages.size());
    for (auto _ : state) {
        std::string error;
        const bool built = WorkPool::Run(
            pages.size(), threads,
            [&](size_t index, std::string& reason) {
                return PageRenderer::Render(pages[index], kClasses, options, pictures[index],
                                            reason);
            },
            error);
        if (!built) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path artDir = ContentArguments::DefaultArtDir();
    std::string error;
    const std::vector<std::filesystem::path> pages = SamplePages(artDir, error);
    if (pages.empty()) {
        std::fprintf(stderr, "no sample pages: %s\n", error.c_str());
        return 1;
    }
    if (!std::filesystem::exists(pages.front())) {
        std::fprintf(stderr, "the art is not in %s; run scripts/fetch-art\n", artDir.c_str());
        return 1;
    }
    const unsigned cores = UsableCores();
    // One pass over the sample per repetition, so that both see the same pictures.
    const auto iterations = static_cast<benchmark::IterationCount>(pages.size());
    benchmark::RegisterBenchmark("PageBuild",
                                 [&pages](benchmark::State& state) { PageBuild(state, pages); })
        ->Iterations(iterations)
        ->Repetitions(3)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("SvgRasterise",
                                 [&pages](benchmark::State& state) { SvgRasterise(state, pages); })
        ->Iterations(iterations)
        ->Repetitions(3)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    for (const auto& [name, function] : {std::pair{"LineRaster/4x3", &LineRaster4x3},
                                         {"RegionMap/4x3", &RegionMap4x3},
                                         {"RegionCheck/4x3", &RegionCheck4x3},
                                         {"EncodeOutline/4x3", &EncodeOutline4x3}}) {
        benchmark::RegisterBenchmark(name, [&pages, function = function](
                                               benchmark::State& state) { function(state, pages); })
            ->Iterations(iterations)
            ->Repetitions(2)
            ->ReportAggregatesOnly()
            ->Unit(benchmark::kMillisecond);
    }
    const std::string parallel = "SampleOnThreads/" + std::to_string(cores);
    benchmark::RegisterBenchmark(
        parallel.c_str(),
        [&pages, cores](benchmark::State& state) { SampleOnThreads(state, pages, cores); })
        ->Iterations(1)
        ->Repetitions(2)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double page = Milliseconds(reporter, "PageBuild");
    const double raster = Milliseconds(reporter, "SvgRasterise");
    const double sample = Milliseconds(reporter, parallel);
    const double perPageParallel = sample / static_cast<double>(pages.size());
    std::printf("one page, %zu classes: built %.0f ms, SVG rasterising alone %.0f ms (x%.2f)\n",
                kClasses.size(), page, raster, page / raster);
    const double lineRaster = Milliseconds(reporter, "LineRaster/4x3");
    const double regionMap = Milliseconds(reporter, "RegionMap/4x3");
    std::printf(
        "at 4x3: region map %.0f ms against rasterising the lines %.0f ms (x%.2f); its "
        "check %.0f ms; outline PNG %.0f ms\n",
        regionMap, lineRaster, regionMap / lineRaster, Milliseconds(reporter, "RegionCheck/4x3"),
        Milliseconds(reporter, "EncodeOutline/4x3"));
    std::printf("%zu pages on %u threads: %.0f ms, %.0f ms a page (x%.2f of one thread)\n",
                pages.size(), cores, sample, perPageParallel, page / perPageParallel);
    std::printf("estimate for %zu pages: %.1f s on 1 thread, %.1f s on %u threads\n", kBookPages,
                page * kBookPages / 1000, perPageParallel * kBookPages / 1000, cores);
    return 0;
}
