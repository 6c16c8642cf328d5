// The Ogg Vorbis decoder over any bytes: it never crashes, delivers whole frames within each
// request, and seeking anywhere leaves it readable. The checksum of every whole page is put right
// first, so that mutated inputs reach the Vorbis decoding instead of being dropped by libogg.
#include <ogg/ogg.h>

#include <cstring>
#include <vector>

#include "engine/audio/ogg_decoder.h"
#include "tests/fuzz/decoder_reading.h"

namespace {

// A bound on the decoding of one input: a few seconds of sound are plenty to reach every path.
constexpr long long samples_read_at_most = 1 << 20;

long long read_some(TarnokAudio::SoundDecoder& decoder) { return read_in_pieces(decoder, 4099, samples_read_at_most); }

// A page: "OggS", 22 more header bytes (the checksum at offset 22, the segment count at 26), the
// segment table, then the body, as long as the segment sizes add up to. Bytes between pages are
// skipped as libogg skips them; a page cut short by the end of the input is never read.
void repair_page_checksums(std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t fixed_header = 27;
    std::size_t at = 0;
    while (at + fixed_header <= bytes.size()) {
        if (std::memcmp(bytes.data() + at, "OggS", 4) != 0) {
            ++at;
            continue;
        }
        const std::size_t segments = bytes[at + 26];
        const std::size_t header = fixed_header + segments;
        if (at + header > bytes.size())
            break;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + fixed_header + i];
        if (at + header + body > bytes.size())
            break;
        ogg_page page{bytes.data() + at, static_cast<long>(header), bytes.data() + at + header,
                      static_cast<long>(body)};
        ogg_page_checksum_set(&page);
        at += header + body;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    std::vector<std::uint8_t> bytes(data, data + size);
    repair_page_checksums(bytes);
    MemoryFile file(input_bytes(bytes.data(), bytes.size()));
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
