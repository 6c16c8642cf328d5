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
