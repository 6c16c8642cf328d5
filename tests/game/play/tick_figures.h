// What a stretch of play costs, tick by tick: each tick's time in the main thread's processor
// time, which does not grow when other programs share the machine (the longest tick by the clock
// is kept beside it, for the report), and the process's memory at its fullest. And what the ticks
// waited for, which a tick that waits does without processor time: the main thread's blocked time
// in each tick, whatever it waited for, and the game's own count of what it waited for from its
// Ogg checks.
#pragma once

#include <gtest/gtest.h>

#include <ostream>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "tests/game/play/play_session.h"
#include "tests/support/blocked_time.h"

// Ticks between two readings of the memory.
constexpr int ticks_between_memory_readings = 60;

struct PlayFigures {
    double longest_cpu = 0, total_cpu = 0, longest_wall = 0;  // seconds
    double total_update_cpu = 0;  // seconds of the ticks' updates, their game logic without the drawing
    long long most_memory = 0;                                // bytes
    int playing_ticks = 0;
};

// The calling thread's processor time so far, in seconds.
double thread_cpu_seconds();

// Plays the ticks and measures them.
PlayFigures play_and_measure(PlaySession& play, int ticks);

// What a tick may wait for. The game's rule: no tick stops for more than two seconds, and its Ogg
// checks hold the game a tenth of its time at most (their allowance of half a second at a time
// comes back at that pace). Besides them, each tick asks the display server for the window's size
// and a few write a file: some hundredths of a second at most, the display server's own wait for a
// processor not counted (blocked_time.h).
constexpr double longest_blocked_tick_seconds = 2.0;
constexpr double blocked_share_of_the_ticks = 0.1;

// Whether the ticks were blocked within those bounds: none for longer than two seconds, and all
// together for no longer than two seconds and a tenth of their time on the clock.
testing::AssertionResult ticks_waited_within_bounds(const BlockedTicks& blocked);

namespace TarnokAudio {
// As a test's failed expectation shows them.
void PrintTo(const OggCheckWaits& waits, std::ostream* out);
}  // namespace TarnokAudio
