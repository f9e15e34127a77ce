// What the screens a child leaves alone cost. The start screen at 2048x1536 with its sun
// turning: p50 and p99 of a frame composited where it changed, against the same frame composited
// whole. Then the share of a core that a screen left alone takes, paced at 60 frames a second,
// against a loop that only sleeps as long: the start screen in this process, and the coloring
// screen as the game binary runs it (the CPU of a long run less that of a short one, so that the
// start-up counts for neither).

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/FramePercentiles.h"
#include "bench/HeadlessRenderer.h"
#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "game/app/StartScreenBuilder.h"

namespace {

constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr double kFrame = 1.0 / 60;
constexpr int kPacedFrames = 180;

double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
}

struct Share {
    double cpu = 0;
    double wall = 0;

    double ofACore() const { return wall > 0 ? cpu / wall : 0; }
};

std::map<std::string, Share>& Shares() {
    static std::map<std::string, Share> shares;
    return shares;
}

// The start screen as the game builds it, drawn by the frame loop.
class StartScreen {
public:
    explicit StartScreen(bool whole) : renderer_(HeadlessRenderer(kWidth, kHeight)) {
        engine::DeviceInfo::SetScreen(kWidth, kHeight);
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        std::string error;
        if (!engine::Localization::LoadPackageTables(
                engine::Paths::packageFolder() / "localization", error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
        }
        app_.SetFrameHooks(nullptr, [this, whole] {
            // A clear colour other than the last frame's makes the renderer composite all of it
            // again; the sky hides it.
            const bool other = whole && engine::Time::frameCount() % 2 == 1;
            renderer_.BeginFrame(other ? engine::Color{0.99f, 1, 1, 1} : engine::Color::White());
            engine::Canvas::RenderAll(renderer_);
            renderer_.Present();
        });
        app_.scenes().Register(0, "StartScene",
                               [](engine::Scene&) { game::StartScreenBuilder::Build(); });
        app_.scenes().LoadScene(0);
        for (int i = 0; i < 10; ++i) {
            app_.Step(kFrame);
        }
    }
    ~StartScreen() { app_.scenes().UnloadAll(); }

    void Frame() { app_.Step(kFrame); }
    engine::Application& app() { return app_; }
    const engine::Renderer& renderer() const { return renderer_; }

private:
    engine::Renderer& renderer_;
    engine::Application app_;
};

// Reports the pixels a frame composited, on average.
void StartScreenFrames(benchmark::State& state, const std::string& name, bool whole) {
    StartScreen screen(whole);
    double pixels = 0;
    MeasureFrames(state, name, [&] {
        screen.Frame();
        pixels += static_cast<double>(screen.renderer().compositedPixels());
    });
    state.counters["pixels"] = benchmark::Counter(pixels, benchmark::Counter::kAvgIterations);
}

void StartScreenFrame_Changed(benchmark::State& state) {
    StartScreenFrames(state, "Changed", false);
}

void StartScreenFrame_Whole(benchmark::State& state) {
    StartScreenFrames(state, "Whole", true);
}

template <class Run>
void MeasureShare(benchmark::State& state, const std::string& name, Run run) {
    Share share;
    for (auto _ : state) {
        const double cpu = ProcessCpuSeconds();
        const auto start = std::chrono::steady_clock::now();
        run();
        share.cpu += ProcessCpuSeconds() - cpu;
        share.wall +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    Shares()[name] = share;
    state.counters["core%"] = 100 * share.ofACore();
}

void IdleShare_Sleeping(benchmark::State& state) {
    MeasureShare(state, "Sleeping", [] {
        auto next = std::chrono::steady_clock::now();
        for (int i = 0; i < kPacedFrames; ++i) {
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                std::chrono::duration<double>(kFrame));
            std::this_thread::sleep_until(next);
        }
    });
}

void IdleShare_StartScreen(benchmark::State& state) {
    StartScreen screen(false);
    MeasureShare(state, "StartScreen", [&] { screen.app().Run(kPacedFrames, true); });
}

// The game binary's processor time for a paced run of that many frames on the coloring screen.
Share ColoringRun(int frames, const std::filesystem::path& data) {
    std::filesystem::remove_all(data);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const std::string count = std::to_string(frames);
        const std::string folder = data.string();
        execl(COLORBOOK_BENCH_GAME, COLORBOOK_BENCH_GAME, "--headless", "--offline", "--open-page",
              "0_animals", "--frames", count.c_str(), "--data-dir", folder.c_str(), "--log-level",
              "error", static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {};
    }
    return {Seconds(usage.ru_utime) + Seconds(usage.ru_stime), wall};
}

void IdleShare_ColoringScreen(benchmark::State& state) {
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("idle_bench_" + std::to_string(getpid()));
    Share share;
    for (auto _ : state) {
        const Share brief = ColoringRun(240, data);
        const Share longer = ColoringRun(240 + kPacedFrames * 3, data);
        if (brief.wall == 0 || longer.wall == 0) {
            state.SkipWithError("the game did not run to its end");
            break;
        }
        share.cpu += longer.cpu - brief.cpu;
        share.wall += longer.wall - brief.wall;
    }
    std::filesystem::remove_all(data);
    Shares()["ColoringScreen"] = share;
    state.counters["core%"] = 100 * share.ofACore();
}

BENCHMARK(StartScreenFrame_Changed)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(StartScreenFrame_Whole)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(IdleShare_Sleeping)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(IdleShare_StartScreen)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(IdleShare_ColoringScreen)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const auto changed = Results().find("Changed");
    const auto whole = Results().find("Whole");
    if (changed != Results().end() && whole != Results().end()) {
        const Percentiles& c = changed->second;
        const Percentiles& w = whole->second;
        std::printf(
            "start screen, composited where it changed: p50 %.2f ms, p99 %.2f ms "
            "(aim: p99 within 4 ms)\n",
            c.p50, c.p99);
        std::printf("start screen, composited whole: p50 %.2f ms, p99 %.2f ms\n", w.p50, w.p99);
    }
    const auto sleeping = Shares().find("Sleeping");
    for (const char* name : {"StartScreen", "ColoringScreen"}) {
        const auto found = Shares().find(name);
        if (found == Shares().end() || sleeping == Shares().end()) {
            continue;
        }
        const double share = found->second.ofACore() - sleeping->second.ofACore();
        std::printf(
            "%s left alone: %.1f%% of a core over a loop that only sleeps (aim: under "
            "5%%)\n",
            name, 100 * share);
    }
    return 0;
}
