// Cost of one headless lobby frame at 2048x1536 while the finger drags the carousel to and fro,
// the books' figures playing and views being rebound, against the same frame with the carousel
// resting; and the resting frame with the helper awake beside the book, its stars falling.
// Reports p50 and p99 frame times, the ratio of dragged to resting and what the helper adds, in
// one run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "bench/FramePercentiles.h"
#include "bench/HeadlessRenderer.h"
#include "bench/MedianReporter.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DeviceInfo.h"
#include "engine/platform/Paths.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/ScrollList.h"
#include "game/app/HelperBuilder.h"
#include "game/app/LobbySceneBuilder.h"
#include "game/content/AnimationStorage.h"
#include "game/content/BookStorage.h"
#include "game/content/ConfigStorage.h"
#include "game/helper/HelperManager.h"
#include "game/lobby/BookAnimationStorage.h"
#include "game/lobby/HorizontalMainLobbyScroll.h"

namespace {

// Builds the lobby in an engine that draws without a window and advances it by a fixed time step,
// so game time does not depend on how long a frame took. Lobby does the slow work in its
// constructor: start scene, book cache, lobby scene, then waiting for the figures and the opening
// transition. Each benchmark function makes its own Lobby, gives MeasureFrames a callback that
// plays one frame, and reads the counters afterwards. The names passed to MeasureFrames are the
// keys main looks up in Results(), so both places have to agree.
constexpr int kWidth = 2048;
constexpr int kHeight = 1536;
constexpr double kFrame = 1.0 / 60;

// The lobby with every book built and every figure read from the package.
class Lobby {
public:
    // The order matters: screen size and package folder are set before a scene is built, and the
    // start scene supplies the storages that the book list is read from before the lobby itself is
    // loaded.
    explicit Lobby(bool withHelper = false) : renderer_(HeadlessRenderer(kWidth, kHeight)) {
        engine::DeviceInfo::SetScreen(kWidth, kHeight);
        engine::Paths::SetPackageFolder(COLORBOOK_BENCH_PACKAGE_DIR);
        // The hook captures this, so the Lobby has to stay at one address for as long as app_ may
        // call it.
        app_.SetFrameHooks(nullptr, [this] {
            renderer_.BeginFrame(engine::Color::White());
            engine::Canvas::RenderAll(renderer_);
            renderer_.Present();
        });
        app_.scenes().Register(0, "StartScene", [withHelper](engine::Scene&) {
            auto* content = engine::GameObject::Create("Content");
            // The object stays inactive while components are added, so all three storages are in
            // place when it is switched on.
            content->SetActive(false);
            content->AddComponent<game::ConfigStorage>();
            content->AddComponent<game::BookStorage>();
            content->AddComponent<game::AnimationStorage>();
            content->SetActive(true);
            if (withHelper) {
                // Has to come before the next line, which dereferences HelperManager::Instance
                // without a check.
                game::HelperBuilder::BuildServices();
                game::HelperManager::Instance->SetHelperActive(true);
            }
        });
        app_.scenes().Register(game::LobbySceneBuilder::kBuildIndex, game::LobbySceneBuilder::kName,
                               [](engine::Scene& scene) { game::LobbySceneBuilder::Build(scene); });
        app_.scenes().LoadScene(0);
        app_.Step(kFrame);
        // Each configured name gets a model with only its key set; a name that occurs twice shares
        // one entry. The cache is filled before the lobby scene is loaded.
        std::map<std::string, game::BookModel> books;
        for (const std::string& key : game::ConfigStorage::Instance->GetBookNames()) {
            books[key].bookKey = key;
        }
        game::BookStorage::Instance->booksCache = books;
        app_.scenes().LoadScene(game::LobbySceneBuilder::kBuildIndex);
        // The figures are read on the workers.
        for (int i = 0; i < 600 && !FiguresReady(); ++i) {
            app_.Step(kFrame);
            // Steps advance game time only, so the sleep gives the workers real time to read. The
            // 600 rounds sleep for at least 1.2 s in all, and then the wait ends even if a figure
            // is still unread.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        carouselObject_ = engine::GameObject::Find("Carousel");
        list_ = carouselObject_->GetComponent<engine::ScrollList>();
        carousel_ = carouselObject_->GetComponent<game::HorizontalMainLobbyScroll>();
        // Past the show transition, and the helper's walk to the book.
        for (int i = 0; i < 120; ++i) {
            // At 1/60 s a step, the 120 steps play 2 seconds of game time.
            app_.Step(kFrame);
        }
    }
    // Runs before the members are destroyed, so the scenes are unloaded while app_ and the
    // renderer reference are still usable.
    ~Lobby() { app_.scenes().UnloadAll(); }

    static bool FiguresReady() {
        auto* storage = game::BookAnimationStorage::Instance;
        // An empty cache has to be ruled out here, because all_of is true for an empty range and
        // would report ready before the first figure was requested.
        if (!storage || storage->bookAnimationInstancesCache.empty()) {
            return false;
        }
        return std::all_of(storage->bookAnimationInstancesCache.begin(),
                           storage->bookAnimationInstancesCache.end(), [](const auto& entry) {
                               return entry.second && entry.second->data() != nullptr;
                           });
    }

    void Frame() {
        app_.Step(kFrame);
        // Only frames played through here are summed; the constructor steps app_ directly, so its
        // frames stay out of the average.
        pixels_ += static_cast<double>(renderer_.compositedPixels());
    }

    // Drags across the whole carousel and back, 40 units a frame.
    void BeginDrag() {
        event_.position = {1500, 700};
        event_.pressPosition = event_.position;
        // The list and the carousel sit on the same object and both get every pointer event by
        // direct call, the list first. The press comes before the start of the drag, as with a
        // real finger.
        list_->OnPointerDown(event_);
        carousel_->OnPointerDown(event_);
        list_->OnBeginDrag(event_);
        carousel_->OnBeginDrag(event_);
    }
    void DragFrame() {
        // The offset runs from 0 up to 3840 (24 steps of 160, the first value past 3800) and back
        // to 0, so a full sweep takes 48 frames. The finger moves a quarter of that: x goes from
        // 1500 to 540 and back, 40 a frame.
        offset_ += step_;
        if (offset_ >= 3800 || offset_ <= 0) {
            step_ = -step_;
        }
        event_.position = {1500 - offset_ / 4, 700};
        event_.delta = {-step_ / 4, 0};
        list_->OnDrag(event_);
        carousel_->OnDrag(event_);
        Frame();
    }
    void EndDrag() {
        list_->OnEndDrag(event_);
        carousel_->OnEndDrag(event_);
    }
    int drawCalls() const { return renderer_.drawCalls(); }
    // The pixels the frames measured composited, on average.
    benchmark::Counter pixels() const {
        // kAvgIterations divides the sum by the number of iterations.
        return benchmark::Counter(pixels_, benchmark::Counter::kAvgIterations);
    }

private:
    engine::Renderer& renderer_;
    engine::Application app_;
    // These three point into the loaded lobby scene and are not owned here; they are valid only
    // until the scenes are unloaded.
    engine::GameObject* carouselObject_ = nullptr;
    engine::ScrollList* list_ = nullptr;
    game::HorizontalMainLobbyScroll* carousel_ = nullptr;
    engine::PointerEventData event_;
    double pixels_ = 0;
    float offset_ = 0;
    float step_ = 160;
};

void LobbyFrame_Resting(benchmark::State& state) {
    Lobby lobby;
    MeasureFrames(state, "Resting", [&] { lobby.Frame(); });
    state.counters["draws"] = lobby.drawCalls();
    state.counters["pixels"] = lobby.pixels();
}

// The helper stays awake for its calm time, longer than the benchmark's frames take.
void LobbyFrame_Helper(benchmark::State& state) {
    Lobby lobby(true);
    if (!game::HelperManager::Instance || !game::HelperManager::Instance->helper()) {
        state.SkipWithError("no helper in the lobby");
        return;
    }
    MeasureFrames(state, "Helper", [&] { lobby.Frame(); });
    state.counters["draws"] = lobby.drawCalls();
    state.counters["pixels"] = lobby.pixels();
    // A 1 here means the helper had fallen asleep by the end, so the run did not time an awake
    // helper throughout.
    state.counters["asleep"] = game::HelperManager::Instance->IsHelperSleep() ? 1 : 0;
}

void LobbyFrame_Dragged(benchmark::State& state) {
    Lobby lobby;
    lobby.BeginDrag();
    MeasureFrames(state, "Dragged", [&] { lobby.DragFrame(); });
    lobby.EndDrag();
    state.counters["draws"] = lobby.drawCalls();
    state.counters["pixels"] = lobby.pixels();
}

BENCHMARK(LobbyFrame_Resting)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LobbyFrame_Dragged)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(LobbyFrame_Helper)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }
    const auto resting = Results().find("Resting");
    const auto dragged = Results().find("Dragged");
    // Without both runs, for example when a filter left one out, there is no ratio to print, and
    // that does not count as a failure.
    if (resting == Results().end() || dragged == Results().end()) {
        return 0;
    }
    const Percentiles& r = resting->second;
    const Percentiles& d = dragged->second;
    std::printf("resting carousel: p50 %.2f ms, p99 %.2f ms\n", r.p50, r.p99);
    std::printf("dragged carousel: p50 %.2f ms, p99 %.2f ms\n", d.p50, d.p99);
    // The floor of 1e-6 ms keeps the division finite if a resting time is 0. With 4 ms resting and
    // 6 ms dragged the ratio is 1.50.
    std::printf("ratio dragged/resting: p50 %.2f, p99 %.2f\n", d.p50 / std::max(r.p50, 1e-6),
                d.p99 / std::max(r.p99, 1e-6));
    if (const auto helper = Results().find("Helper"); helper != Results().end()) {
        const Percentiles& h = helper->second;
        std::printf("resting with the helper: p50 %.2f ms, p99 %.2f ms\n", h.p50, h.p99);
        // These are differences between percentiles of two separate runs, not percentiles of a
        // per-frame difference; the sign is printed, as noise can make them negative.
        std::printf("the helper adds: p50 %+.2f ms, p99 %+.2f ms (aim: at most 1 ms at p99)\n",
                    h.p50 - r.p50, h.p99 - r.p99);
    }
    return 0;
}
