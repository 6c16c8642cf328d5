// The Ogg Vorbis decoder over any bytes, as the game decodes a file: the file is checked first (in
// the checker's process, under its limits, off the calling thread) and only a file that passes is
// decoded here, through the descriptor that the checker read. Whatever the bytes, nothing crashes
// or hangs here; a file that passed opens, delivers whole frames within each request, and seeking
// anywhere leaves it readable. The checksum of every whole page is put right
// first, so that mutated inputs reach the Vorbis decoding instead of being dropped by libogg.
// Inputs run past 64 KB (scripts/fuzz.sh), where vorbisfile starts reading from the middle.
#include <ogg/ogg.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/ogg_check/checked_ogg_files.h"
#include "engine/audio/ogg_decoder.h"
#include "tests/fuzz/decoder_reading.h"

namespace {

// A bound on the decoding of one input: a few seconds of sound are plenty to reach every path.
constexpr long long samples_read_at_most = 1 << 20;

long long read_some(TarnokAudio::SoundDecoder& decoder) { return read_in_pieces(decoder, 4099, samples_read_at_most); }

// Every "OggS" that starts a page within the input gets its page checksum right: the pages that
// follow each other from the start, and those inside another page's body, which vorbisfile syncs to
// when it reads from the middle of a file (the last page, the links of a chained file). A page is
// "OggS", 22 more header bytes (the checksum at offset 22, the segment count at 26), the segment
// table, then the body, as long as the segment sizes add up to; one cut short by the end of the
// input is left as it is. A checksum covers the bytes after the page's header, the checksums of
// pages that start there among them: so the pages are done from the last to the first.
void repair_page_checksums(std::vector<std::uint8_t>& bytes)
{
    constexpr std::size_t fixed_header = 27;
    std::vector<std::size_t> pages;
    for (std::size_t at = 0; at + fixed_header <= bytes.size(); ++at)
        if (std::memcmp(bytes.data() + at, "OggS", 4) == 0)
            pages.push_back(at);
    for (auto page = pages.rbegin(); page != pages.rend(); ++page) {
        const std::size_t at = *page;
        const std::size_t segments = bytes[at + 26];
        const std::size_t header = fixed_header + segments;
        if (at + header > bytes.size())
            continue;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += bytes[at + fixed_header + i];
        if (at + header + body > bytes.size())
            continue;
        ogg_page whole{bytes.data() + at, static_cast<long>(header), bytes.data() + at + header,
                       static_cast<long>(body)};
        ogg_page_checksum_set(&whole);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    silence_standard_streams();
    std::vector<std::uint8_t> bytes(data, data + size);
    repair_page_checksums(bytes);
    // Each input a file of its own: a path once refused stays refused for the run.
    static long long inputs = 0;
    const std::string path = scratch_folder() + "/input-" + std::to_string(++inputs) + ".ogg";
    std::ofstream(path, std::ios::binary) << input_bytes(bytes.data(), bytes.size());
    const auto checked = TarnokAudio::checked_ogg_file_awaited(path, TarnokAudio::SoundUse::streamed);
    std::filesystem::remove(path);
    if (checked.state != TarnokAudio::CheckedOgg::State::passed)
        return 0;
    TarnokAudio::OggDecoder decoder(checked.file);
    FUZZ_CHECK(decoder.is_valid());
    FUZZ_CHECK(TarnokAudio::is_supported_layout(decoder.channels, decoder.sample_rate));
    FUZZ_CHECK(decoder.total_samples >= 0);
    read_some(decoder);
    for (double seconds : {0.0, 0.5, -1.0, 1e300}) {
        decoder.seek(seconds);
        read_some(decoder);
    }
    return 0;
}
