// The check of Vorbis setup headers, on small setups written bit by bit: two books (and in some
// cases more, which nothing uses), one floor, one residue that classifies with the first book and
// decodes its one stage with the second, one mapping and one mode. Each is checked alone and as
// libvorbis receives it. And the check of the layouts that identification headers name.
#include "engine/audio/ogg_check/vorbis_setup.h"

#include <gtest/gtest.h>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <vector>

#include "engine/audio/libvorbis_calls.h"
#include "tests/engine/audio/sound_fixtures.h"
#include "tests/support/test_name.h"

namespace {

struct Book {
    int dimensions;
    std::vector<int> lengths;  // one codeword length per entry; 0 leaves the entry unused
    int lookup;                // 0 none, 1 lattice, 2 one value per entry and dimension
    // Written in order of length instead, when there are no lengths above: how many entries have
    // each length from the first on.
    int first_length = 0;
    std::vector<long> entries_of_length{};

    long entries() const
    {
        long ordered = 0;
        for (long count : entries_of_length)
            ordered += count;
        return lengths.empty() ? ordered : static_cast<long>(lengths.size());
    }
};

class SetupWriter {
public:
    SetupWriter()
    {
        oggpack_writeinit(&bits_);
        for (char c : std::string("\x05vorbis"))
            put(static_cast<unsigned char>(c), 8);
    }
    ~SetupWriter() { oggpack_writeclear(&bits_); }

    void put(unsigned long value, int count) { oggpack_write(&bits_, value, count); }

    void book(const Book& book)
    {
        put(0x564342, 24);
        put(book.dimensions, 16);
        put(book.entries(), 24);
        put(book.lengths.empty(), 1);  // ordered
        if (book.lengths.empty()) {
            put(book.first_length - 1, 5);
            long entry = 0;
            for (long count : book.entries_of_length) {
                put(count, bit_count(book.entries() - entry));
                entry += count;
            }
        }
        bool sparse = false;
        for (int length : book.lengths)
            sparse = sparse || length == 0;
        if (!book.lengths.empty())
            put(sparse, 1);
        for (int length : book.lengths) {
            if (sparse)
                put(length > 0, 1);
            if (length > 0)
                put(length - 1, 5);
        }
        put(book.lookup, 4);
        if (book.lookup == 0)
            return;
        put(0, 32);  // minimum
        put(0, 32);  // delta
        put(0, 4);   // one bit per value
        put(0, 1);   // not a sequence
        const long entries = book.entries();
        const long values = book.lookup == 1 ? lattice_values(entries, book.dimensions) : entries * book.dimensions;
        for (long i = 0; i < values; ++i)
            put(i & 1, 1);
    }

    std::vector<unsigned char> bytes()
    {
        const unsigned char* written = oggpack_get_buffer(&bits_);
        return {written, written + oggpack_bytes(&bits_)};
    }

private:
    oggpack_buffer bits_{};
};

// The whole setup around the two books; `stage_book` is the number of the residue's stage book.
std::vector<unsigned char> setup(const std::vector<Book>& books, int classification_book = 0, int stage_book = 1)
{
    SetupWriter out;
    out.put(books.size() - 1, 8);
    for (const Book& book : books)
        out.book(book);
    out.put(0, 6), out.put(0, 16);  // one time-domain placeholder
    // One piecewise floor without partitions: a multiplier and 8 range bits.
    out.put(0, 6), out.put(1, 16), out.put(0, 5), out.put(1, 2), out.put(8, 4);
    // One residue of type 2 over the first 64 values, partitions of 16, one classification whose
    // first stage decodes with the stage book.
    out.put(0, 6), out.put(2, 16), out.put(0, 24), out.put(64, 24), out.put(15, 24), out.put(0, 6);
    out.put(classification_book, 8), out.put(1, 3), out.put(0, 1), out.put(stage_book, 8);
    // One mapping of one submap, no coupling; one mode of short blocks.
    out.put(0, 6), out.put(0, 16), out.put(0, 1), out.put(0, 1), out.put(0, 2);
    out.put(0, 8), out.put(0, 8), out.put(0, 8);
    out.put(0, 6), out.put(0, 1), out.put(0, 16), out.put(0, 16), out.put(0, 8);
    out.put(1, 1);  // framing
    return out.bytes();
}

const Book classes{1, {1, 2, 2}, 0};
const Book stages{2, {2, 2, 2, 3, 3}, 1};

// A book of that many entries (at least two), written in order of length, whose codewords make a
// whole prefix code of two lengths; used by nothing.
Book unused_book(long entries)
{
    const int longest = bit_count(entries - 1);
    const long shorter = (1L << longest) - entries;
    return {1, {}, 0, longest - 1, {shorter, entries - shorter}};
}

// With the two books above, books of that many entries in all.
std::vector<Book> books_in_all(long entries)
{
    std::vector<Book> books{classes, stages};
    for (long left = entries - 8; left > 0; left -= 32768)
        books.push_back(unused_book(std::min(left, 32768L)));
    return books;
}

struct SetupCase {
    const char* what;
    std::vector<unsigned char> packet;
    TarnokAudio::SetupCheck check;
};

void PrintTo(const SetupCase& c, std::ostream* out)
{
    *out << c.what;
}

std::vector<SetupCase> setup_cases()
{
    using enum TarnokAudio::SetupCheck;
    std::vector<unsigned char> cut = setup({classes, stages});
    cut.resize(cut.size() / 2);
    return {
        {"whole codes", setup({classes, stages}), decodable},
        {"a code with a hole", setup({{1, {1, 2}, 0}, stages}), not_decodable},
        {"a code with too many codewords", setup({{1, {1, 1, 2}, 0}, stages}), not_decodable},
        {"a code of long and short words that adds up", setup({{1, {3, 1, 3, 2}, 0}, stages}), decodable},
        {"unused entries around a whole code", setup({{1, {0, 1, 0, 1}, 0}, stages}), decodable},
        {"no used entry at all", setup({classes, stages, {1, {0, 0}, 0}}), decodable},
        {"one codeword of length 1", setup({{1, {1}, 0}, stages}), decodable},
        {"one codeword of length 2", setup({{1, {2}, 0}, stages}), not_decodable},
        {"one used codeword of length 1 among unused entries", setup({{1, {0, 1, 0}, 0}, stages}), decodable},
        {"one used codeword of length 3 among unused entries", setup({{1, {0, 3, 0}, 0}, stages}), not_decodable},
        {"a classification book without dimensions", setup({{0, {1, 2, 2}, 0}, stages}), not_decodable},
        {"a stage book without dimensions", setup({classes, {0, {1, 1}, 2}}), not_decodable},
        {"a stage book without values", setup({classes, {2, {1, 1}, 0}}), not_decodable},
        {"a book without dimensions that no residue uses", setup({classes, stages, {0, {1, 1}, 0}}), decodable},
        {"a residue book past the last book", setup({classes, stages}, 0, 2), not_decodable},
        {"a book of 32,768 entries", setup({classes, stages, unused_book(32768)}), decodable},
        {"a book of 32,769 entries", setup({classes, stages, unused_book(32769)}), out_of_bounds},
        {"books of 262,144 entries in all", setup(books_in_all(262144)), decodable},
        {"books of 262,145 entries in all", setup(books_in_all(262145)), out_of_bounds},
        {"a setup cut short", cut, not_decodable},
        {"the comment header instead", {3, 'v', 'o', 'r', 'b', 'i', 's', 0, 0, 0, 0}, not_decodable},
    };
}

class VorbisSetups : public testing::TestWithParam<SetupCase> {};

TEST_P(VorbisSetups, AreDecodableOnlyWhenLibvorbisCanTakeThem)
{
    const SetupCase& c = GetParam();
    EXPECT_EQ(TarnokAudio::check_vorbis_setup(c.packet.data(), static_cast<long>(c.packet.size())).check, c.check);
    EXPECT_EQ(TarnokAudio::vorbis_setup_is_decodable(c.packet.data(), static_cast<long>(c.packet.size())),
              c.check == TarnokAudio::SetupCheck::decodable);
}

// What building the books' decoding tables will cost: the entries of all the books.
TEST(VorbisSetupWork, IsTheEntriesOfAllItsBooks)
{
    const std::vector<unsigned char> packet = setup(books_in_all(262144));
    EXPECT_EQ(TarnokAudio::check_vorbis_setup(packet.data(), static_cast<long>(packet.size())).codebook_entries, 262144);
}

INSTANTIATE_TEST_SUITE_P(Cases, VorbisSetups, testing::ValuesIn(setup_cases()),
                         [](const auto& info) { return test_name(info.param.what); });

TEST(VorbisHeaders, ReachLibvorbisThroughTheProgramsOwnFunctions)
{
    EXPECT_TRUE(TarnokAudio::libvorbis_reached_through_program());
}

// The headers that the encoder writes for a mono stream, and a stream information and comment for
// them to enter, as vorbisfile hands headers on to libvorbis.
class EncoderHeaders {
public:
    EncoderHeaders()
    {
        vorbis_info_init(&encoder_info_);
        vorbis_encode_init_vbr(&encoder_info_, 1, 44100, 0.4f);
        vorbis_comment_init(&encoder_comment_);
        vorbis_analysis_init(&encoder_, &encoder_info_);
        ogg_packet setup;
        vorbis_analysis_headerout(&encoder_, &encoder_comment_, &identification, &comments, &setup);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~EncoderHeaders()
    {
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        vorbis_dsp_clear(&encoder_);
        vorbis_comment_clear(&encoder_comment_);
        vorbis_info_clear(&encoder_info_);
    }
    EncoderHeaders(const EncoderHeaders&) = delete;
    EncoderHeaders& operator=(const EncoderHeaders&) = delete;

    ogg_packet identification{}, comments{};
    vorbis_info info{};
    vorbis_comment comment{};

private:
    vorbis_info encoder_info_{};
    vorbis_comment encoder_comment_{};
    vorbis_dsp_state encoder_{};
};

// The same setups handed to libvorbis behind the encoder's identification and comment headers:
// refused as bad headers when they are not decodable; otherwise taken, and libvorbis then builds
// every codebook when decoding starts.
class SetupsEnteringLibvorbis : public testing::TestWithParam<SetupCase> {
protected:
    EncoderHeaders headers_;
};

TEST_P(SetupsEnteringLibvorbis, AreTakenOnlyWhenDecodable)
{
    const SetupCase& c = GetParam();
    ASSERT_EQ(vorbis_synthesis_headerin(&headers_.info, &headers_.comment, &headers_.identification), 0);
    ASSERT_EQ(vorbis_synthesis_headerin(&headers_.info, &headers_.comment, &headers_.comments), 0);
    std::vector<unsigned char> bytes = c.packet;
    ogg_packet setup{};
    setup.packet = bytes.data();
    setup.bytes = static_cast<long>(bytes.size());
    setup.packetno = 2;
    if (c.check != TarnokAudio::SetupCheck::decodable) {
        EXPECT_EQ(vorbis_synthesis_headerin(&headers_.info, &headers_.comment, &setup), OV_EBADHEADER);
        return;
    }
    ASSERT_EQ(vorbis_synthesis_headerin(&headers_.info, &headers_.comment, &setup), 0);
    vorbis_dsp_state decoder;
    ASSERT_EQ(vorbis_synthesis_init(&decoder, &headers_.info), 0);
    vorbis_dsp_clear(&decoder);
}

INSTANTIATE_TEST_SUITE_P(Cases, SetupsEnteringLibvorbis, testing::ValuesIn(setup_cases()),
                         [](const auto& info) { return test_name(info.param.what); });

// Identification headers as the encoder writes them but for their layout: libvorbis takes any
// channel count above 0 and any rate, the program's check only the layouts the game plays.
struct LayoutCase {
    const char* what;
    int channels;
    std::uint32_t sample_rate;
    bool taken;
};

void PrintTo(const LayoutCase& c, std::ostream* out)
{
    *out << c.what;
}

class IdentificationsEnteringLibvorbis : public testing::TestWithParam<LayoutCase> {};

TEST_P(IdentificationsEnteringLibvorbis, AreTakenOnlyForLayoutsTheGamePlays)
{
    const LayoutCase& c = GetParam();
    EncoderHeaders headers;
    std::vector<unsigned char> bytes(headers.identification.packet,
                                     headers.identification.packet + headers.identification.bytes);
    bytes[11] = static_cast<unsigned char>(c.channels);
    for (int i = 0; i < 4; ++i)
        bytes[12 + i] = static_cast<unsigned char>(c.sample_rate >> (8 * i));
    ogg_packet identification = headers.identification;
    identification.packet = bytes.data();
    EXPECT_EQ(vorbis_synthesis_headerin(&headers.info, &headers.comment, &identification),
              c.taken ? 0 : OV_EBADHEADER);
}

INSTANTIATE_TEST_SUITE_P(Cases, IdentificationsEnteringLibvorbis,
                         testing::Values(LayoutCase{"mono at 44100 Hz", 1, 44100, true},
                                         LayoutCase{"8 channels at 384 kHz", 8, 384000, true},
                                         LayoutCase{"no channels", 0, 44100, false},
                                         LayoutCase{"9 channels", 9, 44100, false},
                                         LayoutCase{"255 channels at 8 kHz", 255, 8000, false},
                                         LayoutCase{"a rate of 384,001 Hz", 2, 384001, false}),
                         [](const auto& info) { return test_name(info.param.what); });

}  // namespace
