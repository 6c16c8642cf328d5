#include "engine/graphics/image.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/graphics/image_bank.h"
#include "tests/support/png_writer.h"
#include "tests/support/temp_dir.h"

namespace {

std::string one_pixel_png(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return encode_png(rgba_png(1, 1, {red, green, blue, 255}));
}

std::string two_by_one_png()
{
    return encode_png(rgba_png(2, 1, {1, 2, 3, 4, 5, 6, 7, 8}));
}

// The bank every test of this process reads: the bank file stays open once a picture was loaded,
// so all tests share the one bank that is set before the first load.
struct TestBank {
    TestBank()
    {
        pictures = {one_pixel_png(255, 0, 0), two_by_one_png(), one_pixel_png(0, 0, 255)};
        std::string bank;
        for (const std::string& picture : pictures) {
            offsets.push_back(int(bank.size()));
            bank += picture;
        }
        folder.write("World/Sprites.dat", bank);
        folder.write("Other/Sprites.dat", one_pixel_png(9, 9, 9) + one_pixel_png(9, 9, 9) + one_pixel_png(9, 9, 9));
        set_image_bank_path(folder / "World/Sprites.dat");
    }

    TempDir folder;
    std::vector<std::string> pictures;
    std::vector<int> offsets;
};

const TestBank& test_bank()
{
    static TestBank bank;
    return bank;
}

TEST(ImageBank, LoadsRecordsByOffset)
{
    const TestBank& bank = test_bank();
    Image blue(bank.offsets[2], 4, 5, 6, 7), pair(bank.offsets[1], -1, -2, 0, 0);
    blue.load();
    pair.load();
    ASSERT_TRUE(blue.is_loaded());
    ASSERT_TRUE(pair.is_loaded());
    EXPECT_EQ(*blue.pixel_at(0, 0), 0xffff0000u);
    EXPECT_EQ(blue.width, 1);
    EXPECT_EQ(blue.hot_x, 4);
    EXPECT_EQ(blue.action_y, 7);
    EXPECT_EQ(pair.width, 2);
    EXPECT_EQ(*pair.pixel_at(1, 0), 0x08070605u);
    EXPECT_EQ(pair.texture, 0u);
    EXPECT_EQ(pair.offset, bank.offsets[1]);
}

TEST(ImageBank, AnyOrderOfLoadsGivesEachRecordItsPicture)
{
    const TestBank& bank = test_bank();
    const std::uint32_t expected[] = {0xff0000ffu, 0x04030201u, 0xffff0000u};
    for (std::vector<int> order : {std::vector<int>{0, 1, 2}, {2, 1, 0}, {1, -1, 2, 0}, {2, 2, 0}}) {
        for (int index : order) {
            Image record(index < 0 ? bank.offsets[1] + 5 : bank.offsets[index], 0, 0, 0, 0);
            record.load();
            if (index < 0) {
                EXPECT_FALSE(record.is_loaded());
                continue;
            }
            ASSERT_TRUE(record.is_loaded()) << index;
            EXPECT_EQ(*record.pixel_at(0, 0), expected[index]) << index;
        }
    }
}

TEST(ImageBank, LoadDecodesOnlyOnce)
{
    Image red(test_bank().offsets[0], 0, 0, 0, 0);
    red.load();
    std::uint32_t* first = red.pixels;
    red.load();
    EXPECT_EQ(red.pixels, first);
}

TEST(ImageBank, RecordsThatDoNotPointAtAPictureStayEmpty)
{
    const TestBank& bank = test_bank();
    for (int offset : {1, bank.offsets[1] + 3, bank.offsets[2] + 1000, -1}) {
        SCOPED_TRACE(offset);
        Image broken(offset, 0, 0, 0, 0);
        broken.load();
        EXPECT_FALSE(broken.is_loaded());
        EXPECT_EQ(broken.width, 0);
        // A failed record can be asked again without harm.
        broken.load();
        EXPECT_FALSE(broken.is_loaded());
    }
    // The bank still serves good records afterwards.
    Image blue(bank.offsets[2], 0, 0, 0, 0);
    blue.load();
    EXPECT_TRUE(blue.is_loaded());
}

TEST(ImageBank, SettingThePathAfterTheFirstLoadChangesNothing)
{
    const TestBank& bank = test_bank();
    Image first(bank.offsets[0], 0, 0, 0, 0);
    first.load();
    ASSERT_TRUE(first.is_loaded());

    ::testing::internal::CaptureStdout();
    set_image_bank_path(bank.folder / "Other/Sprites.dat");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "Setting image file to: " + (bank.folder / "Other/Sprites.dat") + "\n");
    Image later(bank.offsets[2], 0, 0, 0, 0);
    later.load();
    set_image_bank_path(bank.folder / "World/Sprites.dat");
    ASSERT_TRUE(later.is_loaded());
    EXPECT_EQ(*later.pixel_at(0, 0), 0xffff0000u);
}

// A picture that the bank cannot give leaves its record empty without a word; once the pictures
// are in, one line names the bank and counts what is missing.
TEST(ImageBank, RecordsLeftWithoutAPictureAreCountedInOneLine)
{
    const TestBank& bank = test_bank();
    const int end = bank.offsets.back() + int(bank.pictures.back().size());
    Image red(bank.offsets[0], 0, 0, 0, 0), blue(bank.offsets[2], 0, 0, 0, 0);
    Image broken(bank.offsets[1] + 3, 0, 0, 0, 0), beyond(end + 10, 0, 0, 0, 0);
    ::testing::internal::CaptureStderr();
    for (Image* record : {&red, &blue, &broken, &beyond})
        record->load();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    const std::string named = "Image bank \"" + (bank.folder / "World/Sprites.dat") + "\" is ";
    struct Case {
        std::vector<Image*> records;
        std::string printed;
    } cases[] = {
        {{&red, &blue}, ""},
        {{&red, &broken, &blue}, named + "damaged: 1 of its 3 pictures could not be read and will not be shown\n"},
        {{&beyond, &red, &broken}, named + "cut short: 2 of its 3 pictures could not be read and will not be shown\n"},
    };
    for (const Case& c : cases) {
        ::testing::internal::CaptureStdout();
        report_unread_bank_pictures(c.records);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
}

// What the first bank loads of a process do when the bank is missing: 0 when they leave the record
// empty and a path set afterwards still works.
int first_loads_with_a_missing_bank()
{
    TempDir folder;
    folder.write("World/Sprites.dat", one_pixel_png(0, 255, 0));
    set_image_bank_path(folder / "World/Missing.dat");
    Image record(0, 0, 0, 0, 0);
    record.load();
    record.load();
    if (record.is_loaded())
        return 2;
    // Nothing was opened yet, so a new path still counts; the case of its names is resolved.
    set_image_bank_path(folder / "world/sprites.dat");
    record.load();
    return record.is_loaded() && *record.pixel_at(0, 0) == 0xff00ff00u ? 0 : 3;
}

// A missing bank can only be seen before any bank was opened, so this runs in a fresh process.
TEST(ImageBankDeathTest, MissingBankLeavesRecordsEmptyUntilAPathWorks)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(first_loads_with_a_missing_bank()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
