// What the Ogg file checker decodes of a file before the game may (ogg_check_program.cpp): the
// game's own decoder on the same file, going the ways the game goes with it.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/ogg_check/ogg_check_limits.h"
#include "engine/audio/open_file.h"
#include "engine/audio/sound_decoder.h"

namespace TarnokAudio {

// Told what the trial does, as it does it.
class OggTrialWatcher {
public:
    virtual ~OggTrialWatcher() = default;
    // The decoder opened the file, reading that many bytes of it.
    virtual void opened(int channels, int sample_rate, std::uint64_t bytes_read) {}
    // The samples decoded so far, all channels and every read counted, each time they pass a
    // multiple of progress_step_samples (ogg_check_limits.h).
    virtual void decoded(long long samples) {}
    // A sound decoded whole: its samples, in order.
    virtual void keep(const std::int16_t* samples, int count) {}
};

enum class OggTrialVerdict {
    passed,
    refused,    // the file does not open, or does not make a file the game plays
    too_large,  // decoded whole, its samples pass the bound
};

// Opens the file, which must make a file the game plays (every link of the first link's layout),
// and decodes it as the game will. A sound decoded whole into memory is decoded whole, all of it
// going to the watcher, up to the bound on its samples. Of a streamed file, the start of every
// link and the end; then a play's start and a loop's return (the first second again), and the
// positions a channel may be given to keep in step (three in the middle, one past the end).
OggTrialVerdict run_ogg_trial(std::shared_ptr<const OpenFile> file, SoundUse use, OggTrialWatcher& watcher,
                              long long max_samples_whole = max_samples_decoded_whole);

}  // namespace TarnokAudio
