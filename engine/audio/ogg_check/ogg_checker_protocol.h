// What the Ogg file checker (ogg_check_program.cpp) and the game that runs it
// (ogg_check_process.h) say to each other.
//
// The game starts it as: tarnok-ogg-check USE STACK_BYTES GAME_PID, USE "streamed" or "whole".
// Its descriptors:
//   0  the Ogg file, read where it lies;
//   3  its messages to the game, one line each; held open until it ends, so that its end wakes the
//      game at once;
//   4  for a sound decoded whole: where the decoded samples go, signed 16-bit, interleaved.
#pragma once

#include "engine/audio/ogg_check/ogg_header_walk.h"

namespace TarnokAudio {

constexpr int checker_file_descriptor = 0;
constexpr int checker_message_descriptor = 3;
constexpr int checker_samples_descriptor = 4;

constexpr const char* checker_use_streamed = "streamed";
constexpr const char* checker_use_whole = "whole";

// Messages, each followed by numbers and a line end:
// the page walk passed: its links, its codebook entries, and what cuts its sound (OggFileFault);
constexpr const char* walked_message = "walked";
// the decoder opened the file: its channels, its sample rate, and the bytes of the file that the
// opening read;
constexpr const char* opened_message = "opened";
// the samples decoded so far, every progress_step_samples (ogg_check_limits.h).
constexpr const char* decoded_message = "decoded";
// as it ends, after decoding: the most resident memory it held, in bytes (the game's looks at it
// may all come before a short check's peak, or after its end).
constexpr const char* peak_memory_message = "peak";

// Exit statuses. Anything else (a signal, another status, among them 1, with which a sanitized
// checker ends after a fault) is a checker that failed on the file.
constexpr int checker_passed = 0;       // decoded as the game would decode it
constexpr int checker_refused = 3;      // the decoder refused the file
constexpr int checker_not_run = 4;      // wrong arguments, or the game was gone
constexpr int checker_too_large = 5;    // decoded whole, its samples would pass the memory bound
constexpr int checker_walk_refused = 16;  // plus the page walk's verdict

constexpr int checker_status_of(OggWalkVerdict verdict)
{
    return checker_walk_refused + static_cast<int>(verdict);
}

}  // namespace TarnokAudio
