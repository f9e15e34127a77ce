// Cost of one headless frame of the coloring canvas at 2048x1536 while a spray stroke moves on
// continuously over the packaged book's first page (2048x1536), against the same frame with the
// finger still: the input, the updates, Canvas::RenderAll and the renderer. The page is drawn
// fitted into the coloring area beside the panels (scaled) and over the whole screen (texel for
// pixel). A third frame has sparkles painted around the page under the glitter effect. Reports
// p50 and p99 frame times and their ratio to the still frame.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/FramePercentiles.h"
#include "bench/HeadlessRenderer.h"
#include "bench/MedianReporter.h"
#include "bench/PackagedPage.h"
#include "engine/assets/Bundle.h"
#include "engine/assets/BundleStore.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/paint/Brushes.h"
#include "engine/paint/PaintCanvasView.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/coloring/GlitterCameraEffect.h"
#include "tests/support/TemporaryFolder.h"

using namespace game;

namespace {

constexpr int kScreenWidth = 2048;
constexpr int kScreenHeight = 1536;
// A finger crossing the page in about a second and a half.
constexpr float kStepPixels = 25;
// The finger is lifted and put down again every four seconds of frames.
constexpr int kStrokeFrames = 240;
constexpr int kFrames = 1500;
constexpr double kFrameSeconds = 1.0 / 60;

class BenchPage : public engine::AdvancedPageConfig {
public:
    std::shared_ptr<engine::Texture> OutlineTexture() const override { return outline; }
    void SetOutlineTexture(std::shared_ptr<engine::Texture> texture) override { outline = texture; }
    std::shared_ptr<engine::Texture> RegionTexture() const override { return regions; }
    void SetRegionTexture(std::shared_ptr<engine::Texture> texture) override { regions = texture; }

    std::shared_ptr<engine::Texture> outline;
    std::shared_ptr<engine::Texture> regions;
};

// The packaged page's outline and region map, read once.
std::shared_ptr<BenchPage> TheBenchPage() {
    static const std::shared_ptr<BenchPage> page = [] {
        const PackagedPage packaged = PackagedPage::Load();
        if (!packaged.outline) {
            return std::shared_ptr<BenchPage>();
        }
        auto made = std::make_shared<BenchPage>();
        made->UniqueId = PackagedPage::kPage;
        made->outline = packaged.outline;
        made->regions = packaged.regionMap;
        return made;
    }();
    return page;
}

// A point on a loop 4% in from the edges of the page rectangle, where the background of a
// page lies around its picture, so that the spray keeps painting in the region it began in.
engine::Vector2 OnLoop(const engine::Rect& page, float distance) {
    const float left = page.x + page.width * 0.04f;
    const float bottom = page.y + page.height * 0.04f;
    const float width = page.width * 0.92f;
    const float height = page.height * 0.92f;
    float along = std::fmod(distance, 2 * (width + height));
    if (along < width) {
        return {left + along, bottom};
    }
    along -= width;
    if (along < height) {
        return {left + width, bottom + along};
    }
    along -= height;
    if (along < width) {
        return {left + width - along, bottom + height};
    }
    return {left, bottom + height - (along - width)};
}

// The coloring area of the 4x3 screen: the instrument bar on the left, the palette below.
engine::Rect ViewRect(bool fullScreen) {
    if (fullScreen) {
        return {0, 0, kScreenWidth, kScreenHeight};
    }
    return {200, 160, kScreenWidth - 200, kScreenHeight - 160};
}

enum class Mode { STILL, STROKE, GLITTER };

const char* ModeName(Mode mode) {
    return mode == Mode::STILL ? "Still" : (mode == Mode::STROKE ? "Stroke" : "Glitter");
}

// Sparkles painted along the loop, under a glitter effect over the canvas.
void AddGlitter(engine::PaintCanvasView& view, engine::GameObject& parent) {
    engine::LineConfig sparkles;
    sparkles.brush = engine::Brushes::Find("sparkles");
    sparkles.texture =
        std::make_shared<engine::Texture>("sparkle", 8, 8, std::vector<uint8_t>(8 * 8 * 4, 200));
    view.canvas().SetLine(sparkles);
    const engine::Rect onScreen = view.PageScreenRect();
    view.canvas().PointerDown(view.ScreenToPage(OnLoop(onScreen, 0)));
    for (float distance = kStepPixels; distance < 2 * (onScreen.width + onScreen.height);
         distance += kStepPixels) {
        view.canvas().PointerMove(view.ScreenToPage(OnLoop(onScreen, distance)));
    }
    view.canvas().PointerUp(view.ScreenToPage(OnLoop(onScreen, 0)));
    auto* effect = engine::GameObject::Create<engine::RectTransform>("Glitter", &parent)
                       ->AddComponent<GlitterCameraEffect>();
    effect->view = &view;
}

void PaintFrame(benchmark::State& state, Mode mode, bool fullScreen) {
    const bool stroking = mode == Mode::STROKE;
    const std::shared_ptr<BenchPage> page = TheBenchPage();
    if (!page) {
        state.SkipWithError("the packaged page did not load");
        return;
    }
    engine::Renderer& renderer = HeadlessRenderer(kScreenWidth, kScreenHeight);
    TemporaryFolder pictures("colorbook-paint-bench");
    engine::Application app;
    engine::Input::Reset();
    app.SetFrameHooks([] { engine::Input::BeginFrame(); },
                      [&renderer] {
                          renderer.BeginFrame(engine::Color::White());
                          engine::Canvas::RenderAll(renderer);
                          renderer.Present();
                      });
    engine::GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    auto* root = engine::GameObject::Create<engine::RectTransform>("Canvas");
    root->AddComponent<engine::Canvas>();
    auto* object = engine::GameObject::Create<engine::RectTransform>("Canvas view", root);
    auto& rect = static_cast<engine::RectTransform&>(object->transform());
    const engine::Rect area = ViewRect(fullScreen);
    rect.SetAnchorMin({0, 0});
    rect.SetAnchorMax({0, 0});
    rect.SetPivot({0, 0});
    rect.SetSizeDelta(area.size());
    rect.SetPosition({area.x, area.y, 0});
    auto* view = object->AddComponent<engine::PaintCanvasView>();
    view->saveFolder = pictures.path();
    view->lineConfig->brush = engine::Brushes::Find("spray");
    view->lineConfig->color = engine::Color::FromRgba(0x3366CCFF);
    view->SetPageConfig(page);
    if (mode == Mode::GLITTER) {
        AddGlitter(*view, *root);
    }
    // The page's first frame draws all of it; that belongs to opening the page.
    const auto opening = std::chrono::steady_clock::now();
    app.Step(kFrameSeconds);
    state.counters["first_ms"] =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - opening)
            .count();
    app.Step(kFrameSeconds);

    const engine::Rect onScreen = view->PageScreenRect();
    float distance = 0;
    int frame = 0;
    int uploadFrames = 0;
    std::vector<double> frames;
    frames.reserve(kFrames);
    for (auto _ : state) {
        if (stroking) {
            using Type = engine::InputEvent::Type;
            const engine::Vector2 at = OnLoop(onScreen, distance);
            const Type type = frame % kStrokeFrames == 0                   ? Type::POINTER_DOWN
                              : frame % kStrokeFrames == kStrokeFrames - 1 ? Type::POINTER_UP
                                                                           : Type::POINTER_MOVE;
            engine::Input::Feed(engine::InputEvent::Pointer(type, 1, at));
            distance += kStepPixels;
        }
        const auto start = std::chrono::steady_clock::now();
        app.Step(kFrameSeconds);
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        ++frame;
        uploadFrames += renderer.uploads() > 0;
    }
    RecordPercentiles(std::string(ModeName(mode)) + (fullScreen ? "/full" : "/fit"), frames);
    state.counters["draws"] = renderer.drawCalls();
    // The share of frames that uploaded changed paint: 1 when the spray paints in every frame.
    state.counters["uploading"] = static_cast<double>(uploadFrames) / std::max(frame, 1);
    engine::Input::Reset();
    app.SetFrameHooks(nullptr, nullptr);
}

void RegisterAll() {
    for (const bool fullScreen : {false, true}) {
        const std::string where = fullScreen ? "/full" : "/fit";
        for (const Mode mode : {Mode::STILL, Mode::STROKE, Mode::GLITTER}) {
            benchmark::RegisterBenchmark((std::string(ModeName(mode)) + where).c_str(),
                                         [mode, fullScreen](benchmark::State& state) {
                                             PaintFrame(state, mode, fullScreen);
                                         })
                ->Iterations(kFrames)
                ->Unit(benchmark::kMillisecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    engine::Log::SetConsoleLevel(engine::LogType::WARNING);
    RegisterAll();
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    for (const char* where : {"fit", "full"}) {
        const auto still = Results().find(std::string("Still/") + where);
        const auto stroke = Results().find(std::string("Stroke/") + where);
        if (still == Results().end() || stroke == Results().end()) {
            continue;
        }
        const Percentiles& s = still->second;
        const Percentiles& p = stroke->second;
        const auto glitter = Results().find(std::string("Glitter/") + where);
        std::printf(
            "page 2048x1536 %s on a 2048x1536 screen: still p50 %.2f ms, p99 %.2f ms; spray "
            "stroke p50 %.2f ms, p99 %.2f ms (p99 %s 8 ms); stroke / still p50 x%.2f, p99 x%.2f\n",
            std::string(where) == "fit" ? "fitted beside the panels" : "over the whole screen",
            s.p50, s.p99, p.p50, p.p99, p.p99 <= 8 ? "within" : "ABOVE", p.p50 / s.p50,
            p.p99 / s.p99);
        if (glitter != Results().end()) {
            const Percentiles& g = glitter->second;
            std::printf(
                "  with glitter over sparkles, finger still: p50 %.2f ms, p99 %.2f ms (p99 %s 8 "
                "ms); glitter / still p50 x%.2f, p99 x%.2f\n",
                g.p50, g.p99, g.p99 <= 8 ? "within" : "ABOVE", g.p50 / s.p50, g.p99 / s.p99);
        }
    }
    return 0;
}
