// The walk over an Ogg file's pages that checks the headers of its Vorbis streams before anything
// decodes the file.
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
    bool passes;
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
    EXPECT_EQ(TarnokAudio::ogg_headers_pass(bytes), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OggHeaderWalk,
    testing::Values(
        WalkCase{"a stream", [] { return drone_like_stream(); }, true},
        WalkCase{"links of one layout", [] { return drone_like_stream(1) + drone_like_stream(2); }, true},
        WalkCase{"a second link of 255 channels at 8 kHz",
                 [] { return drone_like_stream(1) + with_layout(drone_like_stream(2), 255, 8000); }, false},
        WalkCase{"a second link of other channels and rate",
                 [] { return drone_like_stream(1) + ogg_bytes(tone(22050, 2, 1.0, 440), 2, 22050, 2); }, false},
        WalkCase{"a first link of 9 channels", [] { return with_layout(drone_like_stream(), 9, 44100); }, false},
        WalkCase{"a damaged setup", [] { return damaged_stream(1); }, false},
        WalkCase{"a book of 32,768 entries", [] { return with_codebooks_added(drone_like_stream(), 1, 15); }, true},
        WalkCase{"a book of 65,536 entries", [] { return with_codebooks_added(drone_like_stream(), 1, 16); }, false},
        WalkCase{"books of more than 262,144 entries in all",
                 [] { return with_codebooks_added(drone_like_stream(), 8, 15); }, false},
        WalkCase{"no Vorbis stream", [] { return std::string(5000, 'x'); }, false},
        WalkCase{"eight streams begun side by side", [] { return streams_begun(8); }, true},
        WalkCase{"nine streams begun side by side", [] { return streams_begun(9); }, false},
        // Beyond the walk's sight: the checks where headers enter libvorbis find it.
        WalkCase{"a damaged stream inside the last packet",
                 [] { return ogg_with_stream_in_last_packet(damaged_stream(2)); }, true}),
    [](const auto& info) { return test_name(info.param.what); });

}  // namespace
