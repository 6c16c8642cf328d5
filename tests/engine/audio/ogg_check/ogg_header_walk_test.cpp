// The walk over an Ogg file's pages that checks the headers of its Vorbis streams before anything
// decodes the file, and counts the work they ask of the decoder.
#include "engine/audio/ogg_check/ogg_header_walk.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/test_name.h"

namespace {

// The first page of the file: a stream's identification header, alone.
std::string first_page(const std::string& ogg)
{
    constexpr std::size_t fixed_header = 27;
    const auto segments = static_cast<unsigned char>(ogg[26]);
    std::size_t body = 0;
    for (std::size_t s = 0; s < segments; ++s)
        body += static_cast<unsigned char>(ogg[fixed_header + s]);
    return ogg.substr(0, fixed_header + segments + body);
}

// Streams begun side by side, none of which ever ends its headers.
std::string streams_begun(int count)
{
    std::string file;
    for (int serial = 1; serial <= count; ++serial)
        file += first_page(drone_like_stream(serial));
    return file;
}

struct WalkCase {
    const char* what;
    std::string (*bytes)();
    TarnokAudio::OggWalkVerdict verdict;
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.what;
}

class OggHeaderWalk : public testing::TestWithParam<WalkCase> {};

TEST_P(OggHeaderWalk, PassesOnlyHeadersTheGameCanDecode)
{
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    EXPECT_EQ(TarnokAudio::walk_ogg_headers(bytes).verdict, GetParam().verdict);
}

using enum TarnokAudio::OggWalkVerdict;

INSTANTIATE_TEST_SUITE_P(
    Cases, OggHeaderWalk,
    testing::Values(
        WalkCase{"a stream", [] { return drone_like_stream(); }, passes},
        WalkCase{"links of one layout", [] { return drone_like_stream(1) + drone_like_stream(2); }, passes},
        WalkCase{"a second link of 255 channels at 8 kHz",
                 [] { return drone_like_stream(1) + with_layout(drone_like_stream(2), 255, 8000); }, unplayable_layout},
        WalkCase{"a second link of other channels and rate",
                 [] { return drone_like_stream(1) + ogg_bytes(tone(22050, 2, 1.0, 440), 2, 22050, 2); }, mixed_layouts},
        WalkCase{"a first link of 9 channels", [] { return with_layout(drone_like_stream(), 9, 44100); },
                 unplayable_layout},
        WalkCase{"a damaged setup", [] { return damaged_stream(1); }, setup_not_decodable},
        WalkCase{"a book of 32,768 entries", [] { return with_codebooks_added(drone_like_stream(), 1, 15); }, passes},
        WalkCase{"a book of 65,536 entries", [] { return with_codebooks_added(drone_like_stream(), 1, 16); },
                 setup_out_of_bounds},
        WalkCase{"books of more than 262,144 entries in all",
                 [] { return with_codebooks_added(drone_like_stream(), 8, 15); }, setup_out_of_bounds},
        WalkCase{"no Vorbis stream", [] { return std::string(5000, 'x'); }, no_vorbis_stream},
        WalkCase{"eight streams begun side by side", [] { return streams_begun(8); }, passes},
        WalkCase{"nine streams begun side by side", [] { return streams_begun(9); }, too_many_streams},
        // Beyond the walk's sight: the checks where headers enter libvorbis find it.
        WalkCase{"a damaged stream inside the last packet",
                 [] { return ogg_with_stream_in_last_packet(damaged_stream(2)); }, passes}),
    [](const auto& info) { return test_name(info.param.what); });

// What sets the checker's time: every link, and the entries of every link's books.
// What of the sound of a file that passes does not play: a page of a stream that the file breaks
// off inside, a packet it breaks off inside, a page lost (it does not read, or is missing from the
// sequence), or the page that ends a stream placed short of the page before, which cuts the
// stream's last sound. Every page of a stream that lacks its end mark plays, as does every page of
// one that the file ends between two pages; bytes outside the pages, and a position gone or wrong
// on a page before the last, cut nothing that plays from the start.
struct FaultCase {
    const char* what;
    std::string (*bytes)();
    TarnokAudio::OggFileFault fault;
};

void PrintTo(const FaultCase& c, std::ostream* out)
{
    *out << c.what;
}

class OggHeaderWalkFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(OggHeaderWalkFaults, FindWhatCutsTheSound)
{
    const std::string bytes = GetParam().bytes();
    ASSERT_FALSE(bytes.empty()) << "the encoder's stream is laid out otherwise";
    const TarnokAudio::OggWalk walk = TarnokAudio::walk_ogg_headers(bytes);
    EXPECT_EQ(walk.verdict, passes);
    EXPECT_EQ(walk.fault, GetParam().fault);
}

std::string three_seconds_of_tone()
{
    return ogg_bytes(tone(44100, 2, 3.0, 440), 2, 44100);
}

using enum TarnokAudio::OggFileFault;

// Its last packet, of zeros, is long enough to fill a page and go on on the next.
std::string with_a_packet_over_two_pages()
{
    return ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100, 1, std::string(70000, '\0'));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggHeaderWalkFaults,
    testing::Values(
        FaultCase{"a stream", three_seconds_of_tone, none},
        FaultCase{"links", [] { return drone_like_stream(1) + drone_like_stream(2); }, none},
        FaultCase{"bytes before the stream and after it",
                  [] { return std::string(300, 'x') + three_seconds_of_tone() + std::string(20, 'y'); }, none},
        FaultCase{"bytes between two pages of sound",
                  [] { return with_bytes_before_sound_page(three_seconds_of_tone(), 1, std::string(300, 'x')); }, none},
        FaultCase{"a stream without its end mark", [] { return without_end_mark(three_seconds_of_tone()); }, none},
        FaultCase{"a stream without its end mark, and bytes after it",
                  [] { return without_end_mark(three_seconds_of_tone()) + std::string(20, 'y'); }, none},
        FaultCase{"a stream without its end mark, and more bytes after it",
                  [] { return without_end_mark(three_seconds_of_tone()) + std::string(300, 'y'); }, none},
        FaultCase{"a stream without its last page", [] { return without_last_page(three_seconds_of_tone()); }, none},
        FaultCase{"a first link without its last page",
                  [] { return without_last_page(drone_like_stream(1)) + drone_like_stream(2); }, none},
        FaultCase{"a last page without a position", [] { return with_last_page_at(three_seconds_of_tone(), -1); },
                  none},
        FaultCase{"a page before the last placed back",
                  [] { return with_sound_page_at(three_seconds_of_tone(), 1, 0); }, none},
        FaultCase{"a stream cut in its first page of sound", [] { return cut_in_first_sound_page(three_seconds_of_tone()); },
                  cut_short},
        FaultCase{"a stream cut in a later page", [] { return cut_in_sound_page(three_seconds_of_tone(), 1); },
                  cut_short},
        FaultCase{"a stream cut between two pages of a packet",
                  [] { return without_last_page(with_a_packet_over_two_pages()); }, cut_short},
        FaultCase{"a garbled page", [] { return with_sound_page_garbled(three_seconds_of_tone(), 1); }, damaged},
        FaultCase{"a garbled last page", [] { return with_sound_page_garbled(three_seconds_of_tone(), 2); }, damaged},
        FaultCase{"a page missing", [] { return without_sound_page(three_seconds_of_tone(), 1); }, damaged},
        FaultCase{"a stream garbled from its first page of sound",
                  [] { return garbled_from_first_sound_page(three_seconds_of_tone()); }, damaged},
        FaultCase{"a last page at position 0", [] { return with_last_page_at_zero(three_seconds_of_tone()); },
                  damaged},
        FaultCase{"a one page stream whose last page is at position 0",
                  [] { return with_last_page_at_zero(ogg_bytes(tone(44100, 2, 1.0, 440), 2, 44100)); }, damaged}),
    [](const auto& info) { return test_name(info.param.what); });

TEST(OggHeaderWalkWork, CountsTheLinksAndTheirCodebookEntries)
{
    const std::string one = drone_like_stream(1);
    const TarnokAudio::OggWalk single = TarnokAudio::walk_ogg_headers(one);
    ASSERT_EQ(single.verdict, passes);
    EXPECT_EQ(single.links, 1);
    EXPECT_GT(single.codebook_entries, 0);

    const TarnokAudio::OggWalk chained =
        TarnokAudio::walk_ogg_headers(one + drone_like_stream(2) + with_codebooks_added(drone_like_stream(3), 1, 15));
    EXPECT_EQ(chained.links, 3);
    EXPECT_EQ(chained.codebook_entries, 3 * single.codebook_entries + 32768);
}

}  // namespace
