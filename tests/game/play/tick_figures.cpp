#include "tests/game/play/tick_figures.h"

#include <time.h>

#include <algorithm>
#include <chrono>

#include "tests/support/resident_memory.h"

double thread_cpu_seconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

PlayFigures play_and_measure(PlaySession& play, int ticks)
{
    PlayFigures figures;
    figures.most_memory = own_resident_bytes();
    for (int tick = 1; tick <= ticks; ++tick) {
        const double cpu_before = thread_cpu_seconds();
        const auto wall_before = std::chrono::steady_clock::now();
        play.tick();
        const double cpu = thread_cpu_seconds() - cpu_before;
        figures.longest_cpu = std::max(figures.longest_cpu, cpu);
        figures.total_cpu += cpu;
        figures.longest_wall = std::max(
            figures.longest_wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count());
        figures.playing_ticks += play.playing() ? 1 : 0;
        if (tick % ticks_between_memory_readings == 0)
            figures.most_memory = std::max(figures.most_memory, own_resident_bytes());
    }
    return figures;
}

void TarnokAudio::PrintTo(const OggCheckWaits& waits, std::ostream* out)
{
    *out << waits.verdicts << " verdicts, " << waits.openings << " openings and " << waits.checkers
         << " checkers waited for";
}
