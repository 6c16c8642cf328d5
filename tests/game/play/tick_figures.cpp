/*
 * Measures play by reading the clocks around each tick and folding the differences into sums and
 * maxima. The verdict on waiting works apart from that, on blocked times its caller has already
 * gathered.
 */
#include "tests/game/play/tick_figures.h"

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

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
    // Read before the first tick, so a run of fewer than 60 ticks still reports a memory figure.
    figures.most_memory = own_resident_bytes();
    for (int tick = 1; tick <= ticks; ++tick) {
        const double cpu_before = thread_cpu_seconds();
        const auto wall_before = std::chrono::steady_clock::now();
        play.tick();
        // Taken right after the tick, so the bookkeeping and memory readings below stay out of its
        // processor time.
        const double cpu = thread_cpu_seconds() - cpu_before;
        figures.longest_cpu = std::max(figures.longest_cpu, cpu);
        figures.total_cpu += cpu;
        figures.total_update_cpu += play.run().last_pass().update_thread_cpu_ms / 1000;
        figures.longest_wall = std::max(
            figures.longest_wall, std::chrono::duration<double>(std::chrono::steady_clock::now() - wall_before).count());
        figures.playing_ticks += play.playing() ? 1 : 0;
        if (tick % ticks_between_memory_readings == 0)
            figures.most_memory = std::max(figures.most_memory, own_resident_bytes());
    }
    return figures;
}

testing::AssertionResult ticks_waited_within_bounds(const BlockedTicks& blocked)
{
    // Fails rather than passes when waits can't be measured.
    if (!run_queue_time_shown())
        return testing::AssertionFailure() << "the system shows no thread's time on a run queue "
                                              "(/proc/thread-self/schedstat): a tick's waits cannot be told";
    // The total's bound grows with the time played: over 30 s it is 2.0 + 0.1 * 30 = 5 s.
    const double total_bound = longest_blocked_tick_seconds + blocked_share_of_the_ticks * blocked.clock();
    char figures[200];
    std::snprintf(figures, sizeof figures,
                  "%d ticks blocked %.3f s in all (at most %.3f), %.3f s the longest (at most %.1f)", blocked.ticks(),
                  blocked.total(), total_bound, blocked.longest(), longest_blocked_tick_seconds);
    // A value exactly on its bound still passes.
    if (blocked.longest() > longest_blocked_tick_seconds || blocked.total() > total_bound)
        return testing::AssertionFailure() << figures;
    return testing::AssertionSuccess() << figures;
}

// GoogleTest finds PrintTo by argument-dependent lookup, hence the namespace.
void TarnokAudio::PrintTo(const OggCheckWaits& waits, std::ostream* out)
{
    *out << waits.verdicts << " verdicts, " << waits.openings << " openings and " << waits.checkers
         << " checkers waited for";
}
