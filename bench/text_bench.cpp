// Drawing a label whose text changed every frame against drawing one that did not: the label
// cache must make the unchanged label nearly free.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "bench/HeadlessRenderer.h"
#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace {

// Both benchmarks share this body, so the text change is the only difference between them.
void DrawLabel(benchmark::State& state, bool changeText) {
    engine::Renderer& renderer = HeadlessRenderer(1024, 768);
    engine::Application app;
    auto* canvas = engine::GameObject::Create<engine::RectTransform>("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* label = engine::GameObject::Create<engine::RectTransform>("Label", canvas);
    static_cast<engine::RectTransform&>(label->transform()).SetSizeDelta({600, 80});
    auto* text = label->AddComponent<engine::Text>();
    text->SetFontSize(40);
    text->SetText("Coloring page 0");
    int frame = 0;
    // One frame for all the draws: clearing the screen would cost more than the label.
    renderer.BeginFrame(engine::Color::White());
    for (auto _ : state) {
        if (changeText) {
            // The increment comes first, so the first pass sets page 1, which already differs from
            // the page 0 set above. No text repeats within a run, and building the string is part
            // of the measured time.
            text->SetText("Coloring page " + std::to_string(++frame));
        }
        text->Draw(renderer, 1);
    }
    // Shows beside the times how often the label was really rasterized, which tells a cache hit
    // from a draw that is merely quick.
    state.counters["rasterized"] = static_cast<double>(text->rasterizeCount());
}

void ChangedLabel(benchmark::State& state) {
    DrawLabel(state, true);
}

void UnchangedLabel(benchmark::State& state) {
    DrawLabel(state, false);
}

// The names of these two functions are the keys that main looks up, so renaming one means changing
// main as well.
BENCHMARK(ChangedLabel)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(UnchangedLabel)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    auto changed = reporter.nanoseconds.find("ChangedLabel");
    auto unchanged = reporter.nanoseconds.find("UnchangedLabel");
    // Both results are needed for the ratio; if a filter left one out, nothing is printed and the
    // run still counts as a success.
    if (changed != reporter.nanoseconds.end() && unchanged != reporter.nanoseconds.end()) {
        // The stored times are nanoseconds, hence the division by 1000 for microseconds; the ratio
        // needs no conversion.
        std::printf(
            "changed label %.1f us, unchanged label %.1f us, ratio unchanged/changed %.3f\n",
            changed->second / 1000, unchanged->second / 1000, unchanged->second / changed->second);
    }
    return 0;
}
