// The Ogg Vorbis decoder over any bytes: it never crashes, delivers whole frames within each
// request, and seeking anywhere leaves it readable.
#include "engine/audio/ogg_decoder.h"
#include "tests/fuzz/decoder_reading.h"

namespace {

// A bound on the decoding of one input: a few seconds of sound are plenty to reach every path.
constexpr long long samples_read_at_most = 1 << 20;

long long read_some(TarnokAudio::SoundDecoder& decoder) { return read_in_pieces(decoder, 4099, samples_read_at_most); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    MemoryFile file(input_bytes(data, size));
    TarnokAudio::OggDecoder decoder(file.path());
    if (!decoder.is_valid())
        return 0;
    FUZZ_CHECK(TarnokAudio::is_supported_layout(decoder.channels, decoder.sample_rate));
    FUZZ_CHECK(decoder.total_samples >= 0);
    read_some(decoder);
    for (double seconds : {0.0, 0.5, -1.0, 1e300}) {
        decoder.seek(seconds);
        read_some(decoder);
    }
    return 0;
}
