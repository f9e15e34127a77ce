// Undo and redo of a fill of the background of the packaged page "0_animals" at 2048x1536,
// against the fill itself in the same run; and the page's save (the picture PNG, its glitter
// mask and the 432x432 JPEG icon) against encoding the icon JPEG alone, with the parts of a
// save timed as well so that a gap can be placed. The page's regions are its outline's closed
// areas, whose background is nearly the whole page (the packaged region map's background is
// a little over half of it).

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "bench/MedianReporter.h"
#include "bench/PackagedPage.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/assets/JpegEncoder.h"
#include "engine/paint/Brushes.h"
#include "engine/paint/PaintCanvas.h"
#include "engine/paint/RegionFill.h"
#include "engine/platform/Paths.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "tests/support/TemporaryFolder.h"

namespace {

// A region map of the outline's closed areas, which are few enough for its grey levels.
std::shared_ptr<engine::Texture> AreasMap(const engine::Texture& outline) {
    const engine::RegionIndex areas = engine::RegionIndex::FromOutline(outline);
    if (areas.empty() || areas.regionCount() > 256) {
        return nullptr;
    }
    std::vector<uint8_t> rgba(static_cast<size_t>(areas.width()) * areas.height() * 4, 255);
    for (int y = 0; y < areas.height(); ++y) {
        for (int x = 0; x < areas.width(); ++x) {
            uint8_t* p = rgba.data() + (static_cast<size_t>(y) * areas.width() + x) * 4;
            p[0] = p[1] = p[2] = static_cast<uint8_t>(areas.At(x, y));
        }
    }
    return std::make_shared<engine::Texture>("regions", areas.width(), areas.height(),
                                             std::move(rgba));
}

// The packaged page opened on a canvas that keeps its pictures in a folder of its own, removed
// afterwards.
class Fixture {
public:
    Fixture() {
        if (folder_.path().empty()) {
            return;
        }
        const PackagedPage packaged = PackagedPage::Load();
        outline_ = packaged.outline;
        const auto& packagedMap = packaged.regionMap;
        if (outline_ && packagedMap) {
            areasMap_ = AreasMap(*outline_);
            packagedRegions_ = engine::RegionIndex::FromRegionMap(*packagedMap);
        }
        ok_ = areasMap_ && !packagedRegions_.empty();
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    bool ok() const { return ok_; }
    const std::filesystem::path& folder() const { return folder_.path(); }
    // Opens the page blank: an earlier run's picture is removed first.
    void Open(engine::PaintCanvas& canvas) const {
        std::error_code ignored;
        std::filesystem::remove_all(folder_.path() / "pictures", ignored);
        canvas.SetPage(outline_, areasMap_, PackagedPage::kPage, folder_.path() / "pictures");
    }
    // The packaged region map's regions, which a finished picture is painted by.
    const engine::RegionIndex& regionMap() const { return packagedRegions_; }

private:
    TemporaryFolder folder_{"colorbook-history-bench"};
    std::shared_ptr<engine::Texture> outline_;
    std::shared_ptr<engine::Texture> areasMap_;
    engine::RegionIndex packagedRegions_;
    bool ok_ = false;
};

Fixture& TheFixture() {
    static Fixture fixture;
    return fixture;
}

uint16_t Background(const engine::PaintCanvas& canvas) {
    return canvas.regions().At(0, 0);
}

engine::LineConfig FillLine(engine::Color color) {
    engine::LineConfig line;
    line.name = "fill";
    line.brush = engine::Brushes::Find("fill");
    line.color = color;
    return line;
}

// A tap with the fill brush on the page's top-left corner, in the background.
void TapBackground(engine::PaintCanvas& canvas, engine::Color color) {
    canvas.SetLine(FillLine(color));
    canvas.PointerDown({1, 1});
    canvas.PointerUp({1, 1});
}

const engine::Color kColors[2] = {{0.9f, 0.2f, 0.1f, 1}, {0.1f, 0.4f, 0.9f, 1}};

// The fill alone, as the canvas runs it, without the history.
void BackgroundFill(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    const uint16_t background = Background(canvas);
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            engine::RegionFill::Fill(canvas.layer(), canvas.regions(), background, kColors[turn]));
        benchmark::ClobberMemory();
        turn ^= 1;
    }
    state.counters["pixels"] = static_cast<double>(canvas.regions().PixelCount(background));
}

// The tap: the fill and its step in the history.
void BackgroundTap(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    int turn = 0;
    for (auto _ : state) {
        TapBackground(canvas, kColors[turn]);
        turn ^= 1;
    }
    state.counters["step_bytes"] = static_cast<double>(canvas.history().bytes()) /
                                   static_cast<double>(canvas.history().undoCount());
}

void UndoRedo(benchmark::State& state, bool timeUndo) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    TapBackground(canvas, kColors[0]);
    for (auto _ : state) {
        if (!timeUndo) {
            state.PauseTiming();
        }
        const bool undone = canvas.Undo();
        if (!timeUndo) {
            state.ResumeTiming();
        } else {
            state.PauseTiming();
        }
        const bool redone = canvas.Redo();
        if (timeUndo) {
            state.ResumeTiming();
        }
        if (!undone || !redone) {
            state.SkipWithError("the fill could not be undone and redone");
            break;
        }
    }
}

engine::LineConfig StrokeLine(const char* brush, engine::Color color) {
    engine::LineConfig line;
    line.name = brush;
    line.brush = engine::Brushes::Find(brush);
    line.color = color;
    return line;
}

// A finished picture: every region of the packaged region map filled with a colour of its
// own, pencil zigzags over it and a stroke of sparkles.
void Paint(engine::PaintCanvas& canvas) {
    const engine::RegionIndex& regions = TheFixture().regionMap();
    for (size_t id = 0; id < regions.regionCount(); ++id) {
        const float hue = static_cast<float>(id % 17) / 17.0f;
        engine::RegionFill::Fill(canvas.layer(), regions, static_cast<uint16_t>(id),
                                 {hue, 1 - hue, 0.5f + hue / 2, 1});
    }
    const auto zigzag = [&canvas](float top) {
        canvas.PointerDown({100, top});
        for (int i = 1; i <= 20; ++i) {
            canvas.PointerMove({100 + i * 90.0f, top + (i % 2) * 120.0f});
        }
        canvas.PointerUp({1900, top});
    };
    canvas.SetLine(StrokeLine("pencil", {0.1f, 0.1f, 0.6f, 1}));
    zigzag(200);
    zigzag(1300);
    engine::LineConfig sparkles = StrokeLine("sparkles", {1, 1, 1, 1});
    sparkles.texture =
        std::make_shared<engine::Texture>("sparkle", 1, 1, std::vector<uint8_t>{255, 215, 0, 255});
    canvas.SetLine(sparkles);
    zigzag(700);
}

void Save(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    Paint(canvas);
    const std::filesystem::path icon = TheFixture().folder() / "icons" / "0_animals.jpg";
    for (auto _ : state) {
        if (!canvas.Save(icon)) {
            state.SkipWithError("the page was not saved");
            break;
        }
    }
    std::error_code ignored;
    state.counters["picture_bytes"] =
        static_cast<double>(std::filesystem::file_size(canvas.PicturePath(), ignored));
}

void PicturePng(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    Paint(canvas);
    const std::string path = (TheFixture().folder() / "picture-alone.png").string();
    for (auto _ : state) {
        std::string error;
        const engine::PngWriter::Image picture{canvas.layer().width(), canvas.layer().height(), 4,
                                               canvas.layer().pixels(), true};
        if (!engine::PngWriter::Write(path, picture, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void GlitterPng(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    Paint(canvas);
    const std::string path = (TheFixture().folder() / "glitter-alone.png").string();
    for (auto _ : state) {
        std::string error;
        if (!canvas.glitter().Write(path, error)) {
            state.SkipWithError(error.c_str());
            break;
        }
    }
}

void RenderIcon(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    Paint(canvas);
    for (auto _ : state) {
        benchmark::DoNotOptimize(canvas.RenderIcon().data());
    }
}

// The baseline: the icon's pixels encoded as the save encodes them, in memory.
void IconJpeg(benchmark::State& state) {
    engine::PaintCanvas canvas;
    TheFixture().Open(canvas);
    Paint(canvas);
    const std::vector<uint8_t> icon = canvas.RenderIcon();
    for (auto _ : state) {
        std::string error;
        const std::vector<uint8_t> jpeg = engine::JpegEncoder::Encode(
            engine::PaintCanvas::kIconSize, engine::PaintCanvas::kIconSize, icon,
            engine::PaintCanvas::kIconQuality, error);
        if (jpeg.empty()) {
            state.SkipWithError(error.c_str());
            break;
        }
        benchmark::DoNotOptimize(jpeg.data());
    }
}

void Register(const char* name, void (*run)(benchmark::State&)) {
    benchmark::RegisterBenchmark(name, run)->Repetitions(5)->ReportAggregatesOnly()->Unit(
        benchmark::kMillisecond);
}

}  // namespace

int main(int argc, char** argv) {
    if (!TheFixture().ok()) {
        std::fprintf(stderr, "the packaged page %s is missing\n", PackagedPage::kPage);
        return 1;
    }
    Register("Fill", BackgroundFill);
    Register("FillTap", BackgroundTap);
    benchmark::RegisterBenchmark("Undo", UndoRedo, true)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Redo", UndoRedo, false)
        ->Repetitions(5)
        ->ReportAggregatesOnly()
        ->Unit(benchmark::kMillisecond);
    Register("Save", Save);
    Register("PicturePng", PicturePng);
    Register("GlitterPng", GlitterPng);
    Register("RenderIcon", RenderIcon);
    Register("IconJpeg", IconJpeg);
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const double fill = Milliseconds(reporter, "Fill");
    const double tap = Milliseconds(reporter, "FillTap");
    const double undo = Milliseconds(reporter, "Undo");
    const double redo = Milliseconds(reporter, "Redo");
    std::printf("background fill %.3f ms; tap with its history step %.3f ms (x%.2f of the fill)\n",
                fill, tap, tap / fill);
    std::printf("undo %.3f ms (x%.2f of the fill), redo %.3f ms (x%.2f of the fill)\n", undo,
                undo / fill, redo, redo / fill);
    const double save = Milliseconds(reporter, "Save");
    const double png = Milliseconds(reporter, "PicturePng");
    const double glitter = Milliseconds(reporter, "GlitterPng");
    const double render = Milliseconds(reporter, "RenderIcon");
    const double jpeg = Milliseconds(reporter, "IconJpeg");
    std::printf(
        "save %.2f ms = x%.1f of the icon JPEG alone (%.2f ms); within it the picture PNG "
        "%.2f ms (%.0f%%), the glitter PNG %.2f ms, the icon's pixels %.2f ms\n",
        save, save / jpeg, jpeg, png, 100 * png / save, glitter, render);
    return 0;
}
