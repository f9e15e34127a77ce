// Cost of one frame of 50 armatures of 20 bones and 20 slots animating at once (their update
// and pose, no drawing), against the same frame with the armatures standing still.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "engine/anim/Armature.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace {

// One skeleton is written as JSON text, parsed once and given to every armature under a common
// root, and Application::Step then drives the whole scene. Both benchmarks go through Frames with
// the same objects and the same step, so that their difference is what playing the animation adds.
// The reporter keeps each median under the benchmark's function name, and main looks the two up by
// those names after the run.
constexpr int kArmatures = 50;
constexpr int kBones = 20;

// A tree of bones two children deep per bone, a slot on each, every bone turning, moving and
// stretching with mixed eases, and every other slot fading and swapping its sprite.
std::string Skeleton() {
    // Four JSON lists grow in one loop, so that bone i, its slot and their timelines agree on the
    // name "b" plus i.
    std::string bones;
    std::string slots;
    std::string boneTimelines;
    std::string slotTimelines;
    for (int i = 0; i < kBones; ++i) {
        std::string name = "\"b" + std::to_string(i) + "\"";
        std::string separator = i == 0 ? "" : ", ";
        // The parent index (i - 1) / 2 lays the bones out like a binary heap: b1 and b2 hang from
        // b0, b19 from b9. A parent therefore stands before its children in the list.
        bones += separator + "{\"name\": " + name + ", \"x\": 12, \"rotation\": 10" +
                 (i == 0 ? "" : ", \"parent\": \"b" + std::to_string((i - 1) / 2) + "\"") + "}";
        slots += separator + "{\"name\": " + name + ", \"bone\": " + name +
                 ", \"sprite\": \"part\", \"pivot\": [0, 0.5]}";
        boneTimelines += separator + "{\"bone\": " + name +
                         ", \"keys\": [{\"time\": 0, \"ease\": \"easeInOut\"}, "
                         "{\"time\": 0.4, \"rotation\": 25, \"x\": 3}, "
                         "{\"time\": 1, \"scaleX\": 1.2, \"ease\": \"step\"}]}";
        if (i % 2 == 0) {
            // The separator depends on the list being empty and not on i, since odd bones add
            // nothing here. Of 20 slots, the ten even ones get a timeline.
            slotTimelines += std::string(slotTimelines.empty() ? "" : ", ") + "{\"slot\": " + name +
                             ", \"keys\": [{\"time\": 0}, {\"time\": 0.5, \"alpha\": 0.3, "
                             "\"sprite\": \"part_bent\"}, {\"time\": 1}]}";
        }
    }
    return "{\"name\": \"bench\", \"sprites\": [\"part\", \"part_bent\"], \"bones\": [" + bones +
           "], \"slots\": [" + slots +
           "], \"animations\": [{\"name\": \"walk\", \"duration\": 1, \"bones\": [" +
           boneTimelines + "], \"slots\": [" + slotTimelines + "]}]}";
}

std::vector<engine::Armature*> BuildArmatures() {
    std::string error;
    auto data = engine::ArmatureData::Parse(Skeleton(), "bench.json", error);
    if (!data) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
    auto part = engine::Sprite::Create(std::make_shared<engine::Texture>("part", 24, 8));
    auto bent = engine::Sprite::Create(std::make_shared<engine::Texture>("part_bent", 24, 8));
    // The skeleton names just two sprites, so anything other than "part" can only be the bent one.
    auto resolve = [&](const std::string& name) { return name == "part" ? part : bent; };
    auto* root = engine::GameObject::Create<engine::RectTransform>("Root");
    std::vector<engine::Armature*> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        auto* object =
            engine::GameObject::Create<engine::RectTransform>("Armature" + std::to_string(i), root);
        auto* armature = object->AddComponent<engine::Armature>();
        armature->SetData(data, resolve);
        armatures.push_back(armature);
    }
    return armatures;
}

void Frames(benchmark::State& state, bool animate) {
    engine::Application app;
    std::vector<engine::Armature*> armatures = BuildArmatures();
    // One step is taken before anything plays and before timing starts, which keeps first-frame
    // work out of both measurements.
    app.Step(1.0 / 60);
    if (animate) {
        for (size_t i = 0; i < armatures.size(); ++i) {
            armatures[i]->Play("walk", 0);
            // Spread the armatures over the animation, as a screen of them would be.
            armatures[i]->SetTimeScale(0.5f + static_cast<float>(i % 7) / 7.0f);
        }
    }
    for (auto _ : state) {
        app.Step(1.0 / 60);
    }
}

void Armature_AnimatingFrame(benchmark::State& state) {
    Frames(state, true);
}

void Armature_StillFrame(benchmark::State& state) {
    Frames(state, false);
}

BENCHMARK(Armature_AnimatingFrame)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Armature_StillFrame)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    const auto animating = reporter.nanoseconds.find("Armature_AnimatingFrame");
    const auto still = reporter.nanoseconds.find("Armature_StillFrame");
    // A filter on the command line can leave either benchmark out; without both there is nothing
    // to compare, which is not an error.
    if (animating == reporter.nanoseconds.end() || still == reporter.nanoseconds.end()) {
        return 0;
    }
    std::printf("us per frame, %d armatures x %d bones animating: %.1f (still: %.1f)\n", kArmatures,
                kBones, animating->second / 1000, still->second / 1000);
    // The divisor is 50 x 20 = 1000 bones. With 150 us animating and 50 us still, 100000 ns are
    // shared out as 100 ns a bone, the slots' share included.
    std::printf("ns per animated bone: %.1f\n",
                (animating->second - still->second) / (kArmatures * kBones));
    std::printf("ratio animating/still: %.2f\n", animating->second / still->second);
    return 0;
}
