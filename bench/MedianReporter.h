#pragma once
// A console reporter that also keeps the median time per iteration of every benchmark (or its
// single run when it is not repeated), in nanoseconds, so that a program can print the ratio
// of two benchmarks measured in the same run. Keys are "Name" or "Name/args".

#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& run : reports) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
            if ((median || single) && !run.error_occurred) {
                const std::string& args = run.run_name.args;
                nanoseconds[run.run_name.function_name + (args.empty() ? "" : "/" + args)] =
                    run.GetAdjustedRealTime() *
                    benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                    benchmark::GetTimeUnitMultiplier(run.time_unit);
            }
        }
    }

    std::map<std::string, double> nanoseconds;
};

// A benchmark's median in milliseconds, NaN when it did not run.
inline double Milliseconds(const MedianReporter& reporter, const std::string& name) {
    const auto found = reporter.nanoseconds.find(name);
    return found == reporter.nanoseconds.end() ? std::nan("") : found->second / 1e6;
}

// Runs the benchmarks the command line selects through the reporter; false, after saying
// so, when the command line holds an argument the library does not know.
inline bool RunBenchmarks(int& argc, char** argv, MedianReporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return false;
    }
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}
