// Every picture of the generated bank decodes with libpng from its offset to the next, into the
// pixels that the tool drew for that bank number.
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

#include "tests/game/assets/generated_bank.h"

namespace {

struct Decoded {
    bool ok = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // RGBA words, red lowest
    std::size_t end = 0;           // where libpng stopped reading
};

// Borrows the bank's bytes. The position counts from the start of the bank, not of the picture, so
// it can be compared directly with the next record's offset.
struct MemoryReader {
    const std::string* bytes;
    std::size_t position;
};

void read_memory(png_structp png, png_bytep out, png_size_t count)
{
    auto* reader = static_cast<MemoryReader*>(png_get_io_ptr(png));
    // png_error() does not return: it jumps back to the setjmp in decode_at(), so the copy below
    // never runs past the bytes.
    if (reader->position + count > reader->bytes->size())
        png_error(png, "read past the end of the bank");
    std::memcpy(out, reader->bytes->data() + reader->position, count);
    reader->position += count;
}

// Decodes the one picture that starts at the offset. On a libpng error the result has ok false and
// no pixels; otherwise end is the position just behind the last byte read.
Decoded decode_at(const std::string& bytes, std::size_t offset)
{
    Decoded result;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MemoryReader reader{&bytes, offset};
    // Declared before setjmp, like the reader, so that a jump back from libpng does not leave the
    // scope of a live vector.
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return Decoded{};
    }
    png_set_read_fn(png, &reader, read_memory);
    png_read_info(png, info);
    // These four settings bring every PNG kind to four bytes a pixel, the size of one word in
    // pixels: palettes and low depths are expanded, 16 bits cut to 8, gray spread to three
    // channels, and an alpha of 255 added where the picture has none.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    result.width = static_cast<int>(png_get_image_width(png, info));
    result.height = static_cast<int>(png_get_image_height(png, info));
    result.pixels.resize(static_cast<std::size_t>(result.width) * result.height);
    for (int y = 0; y < result.height; ++y)
        rows.push_back(reinterpret_cast<png_bytep>(result.pixels.data() + static_cast<std::size_t>(y) * result.width));
    png_read_image(png, rows.data());
    // Reads on through the closing chunk. Without it the position would stay behind the pixel
    // data, and end would not meet the next picture's offset.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    result.ok = true;
    result.end = reader.position;
    return result;
}

class GeneratedBankPngTest : public testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may index digests by
    // record number: without an error, both lists have the same length.
    void SetUp() override { ASSERT_EQ(bank().error, ""); }
    static const GeneratedBank& bank() { return GeneratedBank::get(); }
};

TEST_F(GeneratedBankPngTest, RecordsRiseInOffsetAndCoverTheWholeBank)
{
    const auto& records = bank().records;
    ASSERT_EQ(records.size(), 23036u);
    EXPECT_EQ(records.front().offset, 0);
    EXPECT_EQ(records.back().offset, 25951087);
    for (std::size_t n = 0; n < records.size(); ++n) {
        EXPECT_EQ(records[n].number, static_cast<int>(n));
        if (n > 0) {
            EXPECT_LT(records[n - 1].offset, records[n].offset) << "picture " << n;
        }
    }
}

TEST_F(GeneratedBankPngTest, EveryPictureDecodesFromItsOffsetToTheNextIntoItsOwnPixels)
{
    const auto& records = bank().records;
    const std::string& bytes = bank().bytes;
    for (std::size_t n = 0; n < records.size(); ++n) {
        Decoded picture = decode_at(bytes, static_cast<std::size_t>(records[n].offset));
        ASSERT_TRUE(picture.ok) << "picture " << n;
        // The last picture has no successor and must end with the bank itself, so stray bytes
        // behind it fail too.
        std::size_t next = n + 1 < records.size() ? static_cast<std::size_t>(records[n + 1].offset) : bytes.size();
        EXPECT_EQ(picture.end, next) << "picture " << n << " does not end where the next begins";
        const PictureDigest found = digest_of(picture.pixels.data(), picture.width, picture.height);
        const PictureDigest& drawn = bank().digests[n];
        EXPECT_EQ(found.width, drawn.width) << "picture " << n;
        EXPECT_EQ(found.height, drawn.height) << "picture " << n;
        EXPECT_EQ(found.crc, drawn.crc) << "picture " << n;
    }
}

// A hot spot may also lie on the picture's right or bottom edge, one past its last column or row:
// a creature whose feet are at its hot spot stands on a floor without overlapping it.
TEST_F(GeneratedBankPngTest, EveryPictureHoldsItsHotSpotAndActionPoint)
{
    for (const BankRecord& record : bank().records) {
        Decoded picture = decode_at(bank().bytes, static_cast<std::size_t>(record.offset));
        ASSERT_TRUE(picture.ok);
        EXPECT_LE(record.hot_x, picture.width) << record.number;
        EXPECT_LE(record.hot_y, picture.height) << record.number;
        // The action point must be a pixel of the picture: with a width of 32, 32 passes as hot_x
        // but fails as action_x, which may reach 31.
        EXPECT_LT(record.action_x, picture.width) << record.number;
        EXPECT_LT(record.action_y, picture.height) << record.number;
    }
}

}  // namespace
