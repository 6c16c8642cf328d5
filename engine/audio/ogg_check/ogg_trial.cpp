#include "engine/audio/ogg_check/ogg_trial.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/audio/ogg_decoder.h"

namespace TarnokAudio {

bool ogg_trial_passes(std::shared_ptr<const std::string> bytes)
{
    const bool decoded_whole = static_cast<long long>(bytes->size()) <= in_memory_sound_limit;
    OggDecoder decoder(std::move(bytes));
    if (!decoder.is_valid())
        return false;
    // A stream reads a second at a time.
    const int second = decoder.sample_rate * decoder.channels;
    std::vector<std::int16_t> piece(second);
    auto read_a_second = [&] { return decoder.read(piece.data(), second); };

    const double length = decoder.seconds_in_all();
    if (decoded_whole) {
        long long samples = 0;
        while (int got = read_a_second())
            if ((samples += got) > max_samples_decoded_whole)
                return false;
    } else {
        for (double start : decoder.link_starts()) {
            decoder.seek(start);
            read_a_second();
        }
        decoder.seek(std::max(length - 1.0, 0.0));
        while (read_a_second() > 0) {
        }
    }
    decoder.seek(0.0);
    read_a_second();
    for (double share : {0.25, 0.5, 0.75}) {
        decoder.seek(length * share);
        read_a_second();
    }
    decoder.seek(length + 1.0);
    read_a_second();
    return true;
}

}  // namespace TarnokAudio
