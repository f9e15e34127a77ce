// Cost of one headless frame of an interface canvas at 2048x1536: images and labels drawn
// through the canvas, against a frame that only clears and presents. Reports p50 and p99
// frame times and how the cost grows with the number of elements.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "bench/FramePercentiles.h"
#include "bench/HeadlessRenderer.h"
#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Fonts.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// A grid of sprites, one in four labels, like a catalog page of icons with captions.
void BuildCanvas(int elements) {
    auto* canvasObject = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvasObject->AddComponent<engine::Canvas>();
    // A gradient from 0 to 127/128 in red and green. Every image shares this one texture and
    // sprite.
    auto texture = std::make_shared<engine::Texture>("icon", 128, 128);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            texture->SetPixel(x, y, engine::Color{x / 128.0f, y / 128.0f, 0.5f, 1});
        }
    }
    auto sprite = engine::Sprite::Create(texture);
    // A fifth of the elements, rounded down, and the first ones created: 50 elements give 10
    // labels and 40 images, 250 give 50 and 200.
    int labels = elements / 5;
    for (int i = 0; i < elements; ++i) {
        auto* object = engine::GameObject::Create<engine::RectTransform>(
            "Element" + std::to_string(i), canvasObject);
        auto& rect = static_cast<engine::RectTransform&>(object->transform());
        rect.SetAnchorMin({0, 0});
        rect.SetAnchorMax({0, 0});
        rect.SetSizeDelta({96, 96});
        // Steps 101 to the right, wrapping at 1930, and 37 in y after every 19 elements. Element
        // 18 lies at (1878, 60), element 19 at (1979, 97) and element 20 at (150, 97). Images are
        // 96 high, so neighbouring rows overlap and are blended over each other.
        rect.SetAnchoredPosition(
            {static_cast<float>(60 + (i * 101) % 1930), static_cast<float>(60 + (i / 19) * 37)});
        if (i < labels) {
            auto* text = object->AddComponent<engine::Text>();
            text->SetFontSize(28);
            text->SetText("Page " + std::to_string(i));
            text->SetColor(engine::Color::Black());
            // Replaces the square size set above with a wide, low box for the caption.
            rect.SetSizeDelta({180, 40});
        } else {
            object->AddComponent<engine::Image>()->SetSprite(sprite);
        }
    }
}

void ClearAndPresent(benchmark::State& state) {
    engine::Renderer& renderer = HeadlessRenderer(2048, 1536);
    // The name is the key under which main looks up the result, so the two have to stay the same.
    MeasureFrames(state, "ClearAndPresent", [&] {
        renderer.BeginFrame(engine::Color::White());
        renderer.Present();
    });
}

void CanvasFrame(benchmark::State& state) {
    engine::Renderer& renderer = HeadlessRenderer(2048, 1536);
    const auto elements = static_cast<int>(state.range(0));
    // Made before the canvas, whose objects live in it, and local to the call, so each run starts
    // with a canvas of its own.
    engine::Application app;
    BuildCanvas(elements);
    // The hook draws the frame within Step, so a measured step covers the application's update as
    // well as clearing, drawing and presenting.
    app.SetFrameHooks(nullptr, [&] {
        renderer.BeginFrame(engine::Color::White());
        engine::Canvas::RenderAll(renderer);
        renderer.Present();
    });
    // One frame outside the measurement, so that work done only on first use does not land in the
    // samples.
    app.Step(1.0 / 60);
    MeasureFrames(state, "CanvasFrame/" + std::to_string(elements), [&] { app.Step(1.0 / 60); });
    state.counters["draws"] = renderer.drawCalls();
}

// At least a second of frames, to give the percentiles enough samples.
BENCHMARK(ClearAndPresent)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(CanvasFrame)
    ->Arg(50)
    ->Arg(200)
    ->Arg(250)
    ->Arg(800)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const Percentiles base = Results()["ClearAndPresent"];
    std::printf("clear and present only: p50 %.2f ms, p99 %.2f ms\n", base.p50, base.p99);
    double first = 0;
    for (int elements : {50, 200, 250, 800}) {
        // A size left out by a benchmark filter has no result; find passes over it without adding
        // an empty entry, as the index operator would.
        auto found = Results().find("CanvasFrame/" + std::to_string(elements));
        if (found == Results().end()) {
            continue;
        }
        const Percentiles& p = found->second;
        if (first == 0) {
            first = p.p50;
        }
        // The floor of 1e-6 keeps the last ratio finite when the clear-and-present time is zero.
        std::printf(
            "%d elements (%d images, %d labels): p50 %.2f ms, p99 %.2f ms, p99 %s 8 ms; "
            "p50 x%.2f of the 50-element frame, x%.2f of clear and present\n",
            elements, elements - elements / 5, elements / 5, p.p50, p.p99,
            p.p99 <= 8 ? "within" : "ABOVE", p.p50 / first, p.p50 / std::max(base.p50, 1e-6));
    }
    return 0;
}
