// The WAV decoder over any bytes: it never crashes, never delivers more samples than it
// announced, and seeking anywhere keeps it inside the data.
#include <vector>

#include "engine/audio/wav_decoder.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

// Reads to the end in pieces of an odd size; gives the number of samples delivered.
long long read_all(TarnokAudio::SoundDecoder& decoder)
{
    std::vector<std::int16_t> piece(1001);
    long long total = 0;
    for (int got; (got = decoder.read(piece.data(), static_cast<int>(piece.size()))) > 0;) {
        FUZZ_CHECK(got <= static_cast<int>(piece.size()));
        total += got;
    }
    return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    MemoryFile file(input_bytes(data, size));
    TarnokAudio::WavDecoder decoder(file.path());
    if (!decoder.is_valid())
        return 0;
    FUZZ_CHECK(TarnokAudio::is_supported_layout(decoder.channels, decoder.sample_rate));
    FUZZ_CHECK(decoder.total_samples >= 0);
    FUZZ_CHECK(static_cast<std::size_t>(decoder.total_samples) * 2 <= size);
    const long long delivered = read_all(decoder);
    FUZZ_CHECK(delivered <= decoder.total_samples);
    for (double seconds : {0.0, 0.01, -1.0, 1e300}) {
        decoder.seek(seconds);
        FUZZ_CHECK(read_all(decoder) <= delivered);
    }
    decoder.seek(0.0);
    FUZZ_CHECK(read_all(decoder) == delivered);
    return 0;
}
