// Runs the registered benchmarks with the usual console output and keeps each one's times, so
// that a benchmark's own main can print ratios between them: ratios taken in one run hold on a
// loaded machine, where the times alone do not.
#pragma once

#include <map>
#include <string>

struct MeasuredTime {
    double real_ms = 0, cpu_ms = 0;
};
using MeasuredTimes = std::map<std::string, MeasuredTime>;

// Times by benchmark name: the median of the repetitions when the run is repeated. The
// repetitions of all benchmarks run in one shuffled order.
MeasuredTimes run_benchmarks(int argc, char** argv);

// Prints "label: ratio x (goal)" for numerator over denominator, by CPU time or by real time,
// when both benchmarks ran.
void print_ratio(const MeasuredTimes& times, const std::string& label, const std::string& numerator,
                 const std::string& denominator, bool by_cpu, const std::string& goal);
