// The machine's load beside a benchmark's figures: a figure taken on a busy machine reads as such.
#pragma once

#include <benchmark/benchmark.h>

#include <fstream>
#include <thread>

// The load of the last minute and the number of cores, as the benchmark's counters.
inline void report_machine_load(benchmark::State& state)
{
    std::ifstream file("/proc/loadavg");
    double load = 0;
    file >> load;
    state.counters["load_1min"] = load;
    state.counters["cores"] = std::thread::hardware_concurrency();
}
