// The compiled bank records agree with the lock file, are found by offset, and load their
// pictures from the generated bank through Image::load.
#include <gtest/gtest.h>

#include "engine/graphics/image.h"
#include "game/assets/image_bank.h"
#include "tests/game/assets/generated_bank.h"

namespace {

class ImageBankTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(bank().error, ""); }
    static const GeneratedBank& bank() { return GeneratedBank::get(); }
};

TEST_F(ImageBankTest, RecordsAreTheLockFilesNumbering)
{
    // Fatal, because the record numbers index the compiled bank below.
    ASSERT_EQ(bank().records.size(), static_cast<std::size_t>(image_bank_size));
    for (const BankRecord& record : bank().records) {
        const Image& image = image_bank[record.number];
        EXPECT_EQ(image.offset, record.offset) << record.number;
        EXPECT_EQ(image.hot_x, record.hot_x) << record.number;
        EXPECT_EQ(image.hot_y, record.hot_y) << record.number;
        EXPECT_EQ(image.action_x, record.action_x) << record.number;
        EXPECT_EQ(image.action_y, record.action_y) << record.number;
    }
}

TEST_F(ImageBankTest, ARecordIsFoundByItsOffsetAndNoOtherOffsetFindsOne)
{
    for (int n = 0; n < image_bank_size; ++n) {
        // Compares addresses: the lookup must return the bank's own record, not an equal one. One
        // byte further on it must find nothing, so an offset inside a picture does not count as
        // that picture.
        EXPECT_EQ(image_at_offset(image_bank[n].offset), &image_bank[n]);
        EXPECT_EQ(image_at_offset(image_bank[n].offset + 1), nullptr);
    }
    // The two ends of the search: below the first record and beyond the last.
    EXPECT_EQ(image_at_offset(-1), nullptr);
    EXPECT_EQ(image_at_offset(image_bank[image_bank_size - 1].offset + 1000), nullptr);
}

TEST_F(ImageBankTest, EveryRecordLoadsThePictureDrawnForItsNumber)
{
    // load() takes no path, so the generated file must be named before the first picture is
    // loaded.
    set_image_bank_path(bank().path.string());
    for (int n = 0; n < image_bank_size; ++n) {
        Image& image = image_bank[n];
        image.load();
        ASSERT_TRUE(image.is_loaded()) << n;
        // The digest reads width times height words in a row from the first pixel, so it also
        // requires that the rows follow each other without padding.
        const PictureDigest found = digest_of(image.pixel_at(0, 0), image.width, image.height);
        EXPECT_EQ(found.width, bank().digests[n].width) << n;
        EXPECT_EQ(found.height, bank().digests[n].height) << n;
        EXPECT_EQ(found.crc, bank().digests[n].crc) << n;
    }
}

}  // namespace
