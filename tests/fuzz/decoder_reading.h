// Reading a sound decoder to its end, as the audio thread does: in pieces of a fixed size, each
// answer checked to fit its piece.
#pragma once

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/audio/sound_decoder.h"
#include "tests/fuzz/fuzz_support.h"

// Reads in pieces of `piece_size` samples until the decoder has no more or `at_most` samples were
// read; gives the number of samples delivered. An odd piece size catches reads that assume whole
// blocks.
inline long long read_in_pieces(TarnokAudio::SoundDecoder& decoder, int piece_size,
                                long long at_most = std::numeric_limits<long long>::max())
{
    std::vector<std::int16_t> piece(piece_size);
    long long total = 0;
    for (int got; total < at_most && (got = decoder.read(piece.data(), piece_size)) > 0;) {
        FUZZ_CHECK(got <= piece_size);
        total += got;
    }
    return total;
}
