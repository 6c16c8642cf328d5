// What the Ogg file checker decodes of a file before the game may (ogg_check_program.cpp): the
// game's own decoder on the same bytes, going the ways the game goes with them.
#pragma once

#include <memory>
#include <string>

namespace TarnokAudio {

// The checker's exit status: the file decoded as the game would decode it, or the decoder
// refused it. Anything else (a signal, another status, among them 1, with which a sanitized
// checker ends after a fault) is a checker that failed on the file.
constexpr int ogg_trial_passed = 0;
constexpr int ogg_trial_refused = 3;

// The most samples that a file decoded whole into memory may give: 64 MB, over six minutes of
// stereo sound at 44100 Hz, where a file small enough to be decoded whole holds about a minute.
constexpr long long max_samples_decoded_whole = 1LL << 25;

// Opens the bytes, which must make a file the game plays (every link of the first link's layout),
// and decodes them as the game will: a file that the sound bank decodes whole into memory is
// decoded whole, and may give no more samples than the bound above; of a larger file, which is
// streamed, the start of every link and the end. Then a play's start and a loop's return (the
// first second again), and the positions a channel may be given to keep in step (three in the
// middle, one past the end). True when all of it went through.
bool ogg_trial_passes(std::shared_ptr<const std::string> bytes);

}  // namespace TarnokAudio
