// What a stretch of play costs, tick by tick: each tick's time in the main thread's processor
// time, which does not grow when other programs share the machine (the longest tick by the clock
// is kept beside it, for the report), and the process's memory at its fullest. And what the game
// waited for from its Ogg checks, which a tick that waits does without processor time.
#pragma once

#include <ostream>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "tests/game/play/play_session.h"

// Ticks between two readings of the memory.
constexpr int ticks_between_memory_readings = 60;

struct PlayFigures {
    double longest_cpu = 0, total_cpu = 0, longest_wall = 0;  // seconds
    long long most_memory = 0;                                // bytes
    int playing_ticks = 0;
};

// The calling thread's processor time so far, in seconds.
double thread_cpu_seconds();

// Plays the ticks and measures them.
PlayFigures play_and_measure(PlaySession& play, int ticks);

namespace TarnokAudio {
// As a test's failed expectation shows them.
void PrintTo(const OggCheckWaits& waits, std::ostream* out);
}  // namespace TarnokAudio
