// What the benchmarks that play the demo world print beside their ticks: the machine's load, so
// that a figure taken on a busy machine reads as such, and the process's memory.
#pragma once

#include <fstream>
#include <string>
#include <thread>

// The load of the last 1, 5 and 15 minutes and the number of cores, in words.
inline std::string machine_load()
{
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen + " (1, 5, 15 min) on " +
           std::to_string(std::thread::hardware_concurrency()) + " cores";
}

// A memory figure of the process, in megabytes: "VmRSS:" what it holds now, "VmHWM:" the most it
// has held; -1 when the system does not show it.
inline double process_memory_mb(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(field))
            return std::stod(line.substr(field.size())) / 1024.0;
    return -1;
}
