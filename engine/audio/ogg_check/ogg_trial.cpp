/*
 * Plays a file through OggDecoder with the reads and seeks that playback makes, reporting to the
 * watcher on the way. A sound decoded whole is read once to its end under a bound; any other is
 * sampled at chosen places. SecondReader lends all these reads one buffer and keeps the running
 * count behind the progress reports.
 */
#include "engine/audio/ogg_check/ogg_trial.h"

#include <algorithm>
#include <vector>

#include "engine/audio/ogg_decoder.h"

namespace TarnokAudio {

namespace {

// Reads a second at a time, as a stream does, counting what it decoded for the watcher.
class SecondReader {
public:
    // The decoder must be valid by now, since its layout sizes the buffer: 44,100 Hz in two
    // channels makes 88,200 samples.
    SecondReader(OggDecoder& decoder, OggTrialWatcher& watcher)
        : decoder_(decoder), watcher_(watcher), piece_(static_cast<std::size_t>(decoder.sample_rate * decoder.channels))
    {
    }

    int read()
    {
        const int got = decoder_.read(piece_.data(), static_cast<int>(piece_.size()));
        // Integer division numbers the steps: were a step 100, going from 90 to 120 would report
        // 120, and going on to 180 nothing.
        if ((decoded_ + got) / progress_step_samples > decoded_ / progress_step_samples)
            watcher_.decoded(decoded_ + got);
        decoded_ += got;
        return got;
    }

    const std::int16_t* samples() const { return piece_.data(); }

private:
    OggDecoder& decoder_;
    OggTrialWatcher& watcher_;
    std::vector<std::int16_t> piece_;
    long long decoded_ = 0;
};

}  // namespace

OggTrialVerdict run_ogg_trial(std::shared_ptr<const OpenFile> file, SoundUse use, OggTrialWatcher& watcher,
                              long long max_samples_whole)
{
    OggDecoder decoder(std::move(file));
    if (!decoder.is_valid())
        return OggTrialVerdict::refused;
    watcher.opened(decoder.channels, decoder.sample_rate, decoder.bytes_read());
    SecondReader second(decoder, watcher);
    if (use == SoundUse::decoded_whole) {
        // The game reads it once, from the start to the end, and never seeks in it.
        long long samples = 0;
        while (int got = second.read()) {
            // Tested before the piece is handed over, so the watcher keeps no more than the bound;
            // exactly the bound still passes.
            if ((samples += got) > max_samples_whole)
                return OggTrialVerdict::too_large;
            watcher.keep(second.samples(), got);
        }
        return OggTrialVerdict::passed;
    }
    const double length = decoder.seconds_in_all();
    for (double start : decoder.link_starts()) {
        decoder.seek(start);
        second.read();
    }
    // A sound shorter than a second is read from its start.
    decoder.seek(std::max(length - 1.0, 0.0));
    while (second.read() > 0) {
    }
    decoder.seek(0.0);
    second.read();
    for (double share : {0.25, 0.5, 0.75}) {
        decoder.seek(length * share);
        second.read();
    }
    decoder.seek(length + 1.0);
    second.read();
    return OggTrialVerdict::passed;
}

}  // namespace TarnokAudio
