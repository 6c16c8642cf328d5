// The WAV decoder over any bytes: it never crashes, never delivers more samples than it
// announced, and seeking anywhere keeps it inside the data.
#include "engine/audio/wav_decoder.h"
#include "tests/fuzz/decoder_reading.h"

namespace {

// An odd piece size: the decoder must not assume whole blocks.
long long read_all(TarnokAudio::SoundDecoder& decoder) { return read_in_pieces(decoder, 1001); }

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
