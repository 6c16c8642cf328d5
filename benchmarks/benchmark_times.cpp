/*
 * Runs the benchmarks through a console reporter that also stores real and CPU milliseconds in a
 * map by benchmark name. The map belongs to run_benchmarks, and the reporter fills it by reference
 * while the benchmarks run. print_ratio then divides two of its entries.
 */
#include "benchmarks/benchmark_times.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <vector>

namespace {

class KeepingReporter : public benchmark::ConsoleReporter {
public:
    explicit KeepingReporter(MeasuredTimes& times) : times_(times) {}

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            // The name as registered, without suffixes such as /repeats:5, so callers can look it
            // up by the string they registered.
            const std::string name = run.run_name.function_name;
            // Plain runs overwrite each other until a median arrives, which then stays; other
            // aggregates, such as the mean, are skipped.
            if (run.error_occurred || (run.run_type == Run::RT_Aggregate && !median) || medians_.count(name))
                continue;
            if (median)
                medians_.insert(name);
            // The multiplier is units per second: nanoseconds give 1e3 / 1e9 = 1e-6.
            const double to_ms = 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            times_[name] = {run.GetAdjustedRealTime() * to_ms, run.GetAdjustedCPUTime() * to_ms};
        }
    }

private:
    MeasuredTimes& times_;
    std::set<std::string> medians_;
};

}  // namespace

// The repetitions of the benchmarks run in a shuffled order, so that a change in the machine's
// load during the run falls on every benchmark alike; the command line may turn that off.
MeasuredTimes run_benchmarks(int argc, char** argv)
{
    MeasuredTimes times;
    std::vector<char*> arguments(argv, argv + argc);
    char interleaved[] = "--benchmark_enable_random_interleaving=true";
    // Goes before the user's own flags, since the last one parsed wins.
    arguments.insert(arguments.begin() + std::min(argc, 1), interleaved);
    argc = int(arguments.size());
    arguments.push_back(nullptr);
    benchmark::Initialize(&argc, arguments.data());
    KeepingReporter reporter(times);
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return times;
}

void print_ratio(const MeasuredTimes& times, const std::string& label, const std::string& numerator,
                 const std::string& denominator, bool by_cpu, const std::string& goal)
{
    const auto top = times.find(numerator), bottom = times.find(denominator);
    // A filter on the command line can leave either benchmark out.
    if (top == times.end() || bottom == times.end())
        return;
    const double a = by_cpu ? top->second.cpu_ms : top->second.real_ms;
    const double b = by_cpu ? bottom->second.cpu_ms : bottom->second.real_ms;
    std::printf("%-58s %6.2f x  (%s time %.1f / %.1f ms; %s)\n", label.c_str(), a / b, by_cpu ? "CPU" : "real", a, b,
                goal.c_str());
}
