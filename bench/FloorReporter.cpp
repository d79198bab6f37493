/*
 * Keeps each benchmark's time as the runs are reported and, once all benchmarks have run, prints
 * every figure beside the benchmark named the same with a "floor:" prefix. Google Benchmark calls
 * ReportRuns during the run, which fills the name-to-time map. Summary is then called once and
 * reads that map.
 */
#include "FloorReporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class FloorReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // Only iteration runs are kept, not aggregates such as mean or median. A later run with
        // the same name overwrites the earlier one.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    }

    void Summary() const {
        std::printf("\n%-44s %14s %14s %8s\n", "figure", "time", "floor", "ratio");
        for (const auto& [name, time] : times_) {
            // Floor entries only appear as the second column, never as rows of their own.
            if (name.rfind("floor:", 0) == 0)
                continue;
            const auto floor = times_.find("floor:" + name);
            // A figure with no matching floor is left out of the table.
            if (floor == times_.end())
                continue;
            std::printf("%-44s %14.1f %14.1f %8.2f\n", name.c_str(), time, floor->second,
                        time / floor->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int RunBenchmarksWithFloors(int argc, char** argv) {
    // Initialize removes Google Benchmark's own flags from argc and argv. It must come before
    // RunSpecifiedBenchmarks.
    benchmark::Initialize(&argc, argv);
    FloorReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Printed only after every selected benchmark has finished, so each figure and its floor are
    // both in the map. The function returns 0 whatever the results.
    reporter.Summary();
    benchmark::Shutdown();
    return 0;
}
