// Cost of a bus broadcast against calling the same handlers from a plain list, per handler call.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/MedianReporter.h"
#include "game/core/Messenger.h"

using namespace game;

namespace {

// Times one broadcast to 1 or 16 listeners against a loop over as many std::function objects whose
// bodies do the same work. Both benchmarks send a rising counter and add it to a local sum, so the
// difference between them is the cost of the bus. The main function then takes the times per
// iteration from the reporter, divides them by the handler count and prints both with their ratio.
GAME_ENUM(BENCH_EVENT, TICK);

}  // namespace

// A specialisation has to stand in a namespace enclosing its template, hence the break in the
// unnamed namespace. The payload declared here is the int that Messenger<int> sends below.
template <>
struct game::EventCatalogue<BENCH_EVENT> {
    static consteval EventPayload PayloadOf(BENCH_EVENT) { return Carries<int>(); }
};

namespace {

void Messenger_Broadcast(benchmark::State& state) {
    const auto handlers = static_cast<int>(state.range(0));
    // The function is run several times, and listeners left from an earlier run would add to the
    // count, 32 instead of 16. The reset at the end matters too, since the listeners refer to the
    // local sink.
    MessengerInternal::Reset();
    int sink = 0;
    for (int i = 0; i < handlers; ++i) {
        Messenger<int>::AddListener(BENCH_EVENT::TICK, [&sink](const int& value) {
            sink += value;
            benchmark::DoNotOptimize(sink);
        });
    }
    int value = 0;
    for (auto _ : state) {
        Messenger<int>::Broadcast(BENCH_EVENT::TICK, ++value);
    }
    // The rate is handler calls per second, and kInvert turns it into seconds per call: 1,000,000
    // iterations with 16 handlers in 0.08 s give 5 ns.
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * handlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    MessengerInternal::Reset();
}

void Plain_Loop(benchmark::State& state) {
    const auto handlers = static_cast<int>(state.range(0));
    int sink = 0;
    std::vector<std::function<void(int)>> list;
    for (int i = 0; i < handlers; ++i) {
        list.emplace_back([&sink](int value) {
            sink += value;
            benchmark::DoNotOptimize(sink);
        });
    }
    int value = 0;
    for (auto _ : state) {
        ++value;
        for (const auto& handler : list) {
            handler(value);
        }
    }
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * handlers,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The machine's noise is large next to a few nanoseconds; the ratio is taken from the medians.
BENCHMARK(Messenger_Broadcast)->Arg(1)->Arg(16)->Repetitions(5)->ReportAggregatesOnly();
BENCHMARK(Plain_Loop)->Arg(1)->Arg(16)->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

int main(int argc, char** argv) {
    MedianReporter reporter;
    if (!RunBenchmarks(argc, argv, reporter)) {
        return 1;
    }

    for (int handlers : {1, 16}) {
        // Rebuilds the suffix the library appends for Arg, as in Plain_Loop/16, so these counts
        // have to match the registered ones; a pair that is not found is left out.
        const std::string arg = "/" + std::to_string(handlers);
        const auto bus = reporter.nanoseconds.find("Messenger_Broadcast" + arg);
        const auto plain = reporter.nanoseconds.find("Plain_Loop" + arg);
        if (bus == reporter.nanoseconds.end() || plain == reporter.nanoseconds.end()) {
            continue;
        }
        // One iteration calls every handler once, so 80 ns with 16 handlers is 5 ns a call.
        const double busPerCall = bus->second / handlers;
        const double plainPerCall = plain->second / handlers;
        std::printf("ns per handler call (%d handler%s): messenger %.2f, plain %.2f\n", handlers,
                    handlers == 1 ? "" : "s", busPerCall, plainPerCall);
        std::printf("ratio messenger/plain (%d handler%s): %.2f\n", handlers,
                    handlers == 1 ? "" : "s", busPerCall / plainPerCall);
    }
    return 0;
}
