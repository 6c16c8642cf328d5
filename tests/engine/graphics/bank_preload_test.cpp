// Decoding a bank on worker threads gives each record what loading it alone would give.
#include "engine/graphics/bank_preload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <random>

#include "engine/core/mapped_file.h"
#include "engine/graphics/image.h"
#include "engine/graphics/png_decoder.h"
#include "tests/support/png_writer.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_dir.h"

namespace {

// All tests share one bank file, written once before the first of them. Inside them the plain name
// BankPreload means this fixture, so the engine's class of that name has to be written with a
// leading "::".
class BankPreload : public testing::Test {
protected:
    // A bank of pictures of many sizes, with one broken record in the middle.
    static void SetUpTestSuite()
    {
        // The fixed seed gives the same picture sizes and bytes in each run, so a failing record
        // number can be reproduced.
        std::mt19937 random(7);
        std::string bank;
        for (int i = 0; i < 300; ++i) {
            // The offset is taken before the record is appended, so it is the position of the
            // record's first byte.
            offsets().push_back(int(bank.size()));
            if (i == 150) {
                // A signature and a header for 4 x 4 pixels with no pixel data after them: it
                // starts like a picture but cannot be decoded. The next record follows directly.
                bank += png_signature() + png_chunk("IHDR", png_header_data(4, 4, 8, PngKind::rgba));
                continue;
            }
            int width = 1 + int(random() % 60), height = 1 + int(random() % 60);
            std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4);
            for (std::uint8_t& byte : rgba)
                byte = std::uint8_t(random());
            // Random bytes hardly compress, which keeps the bank above the 256 KiB that the memory
            // test asks for.
            bank += encode_png(rgba_png(width, height, rgba));
        }
        folder().write("Sprites.dat", bank);
        // Image::load() finds the bank through this path, while the preload is handed the mapped
        // bytes of the same file.
        set_image_bank_path(folder() / "Sprites.dat");
    }
    // A local static is made on first use and lives until the process ends, so the bank file
    // outlasts the tests that read it.
    static TempDir& folder()
    {
        static TempDir dir;
        return dir;
    }
    static std::vector<int>& offsets()
    {
        static std::vector<int> list;
        return list;
    }
};

TEST_F(BankPreload, GivesEveryRecordWhatLoadingItAloneGives)
{
    std::vector<std::unique_ptr<Image>> threaded, alone;
    std::vector<Image*> records;
    for (int offset : offsets()) {
        threaded.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
        alone.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
        // The images live on the heap, so these pointers stay valid when the owning vector grows.
        records.push_back(threaded.back().get());
    }
    // The temporary mapping lasts until the end of this statement, that is, until the call has
    // returned.
    preload_bank_images(MappedFile(folder() / "Sprites.dat").bytes(), records, 4);
    for (std::size_t i = 0; i < alone.size(); ++i) {
        alone[i]->load();
        ASSERT_EQ(threaded[i]->is_loaded(), alone[i]->is_loaded()) << "record " << i;
        // Both ways failed on this record, so there are no pixels to compare.
        if (!alone[i]->is_loaded())
            continue;
        ASSERT_EQ(threaded[i]->width, alone[i]->width);
        ASSERT_EQ(threaded[i]->height, alone[i]->height);
        ASSERT_EQ(std::memcmp(threaded[i]->pixels, alone[i]->pixels,
                              std::size_t(alone[i]->width) * alone[i]->height * 4),
                  0)
            << "record " << i;
    }
    // The loop accepts a record that neither way could read; these lines pin down which one that
    // is, and that preloading makes no texture.
    EXPECT_FALSE(threaded[150]->is_loaded());
    EXPECT_EQ(threaded[0]->texture, 0u);
}

// The compressed bank is read once: once decoded, it does not stay in memory beside its pictures.
TEST_F(BankPreload, LeavesNoPageOfTheBankInMemory)
{
    std::vector<std::unique_ptr<Image>> owned;
    std::vector<Image*> records;
    for (int offset : offsets()) {
        owned.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
        records.push_back(owned.back().get());
    }
    // The mapping is kept in a variable because its pages are counted after the preload.
    const MappedFile bank(folder() / "Sprites.dat");
    preload_bank_images(bank.bytes(), records, 4);
    EXPECT_TRUE(records.front()->is_loaded());
    EXPECT_TRUE(records.back()->is_loaded());
    // In a bank of a few pages the limit below would prove little.
    ASSERT_GT(bank.bytes().size(), std::size_t(256) << 10);
    // Only the file's last page may stay: it also holds the bytes past the file's end.
    EXPECT_LE(resident_kilobytes_of_mapping(bank.bytes().data()), sysconf(_SC_PAGESIZE) / 1024);
}

TEST_F(BankPreload, AMissingBankDecodesNothing)
{
    Image record(offsets()[0], 0, 0, 0, 0);
    std::vector<Image*> records{&record};
    preload_bank_images(MappedFile(folder() / "Missing.dat").bytes(), records, 3);
    EXPECT_FALSE(record.is_loaded());
}

TEST_F(BankPreload, LeavesDecodedRecordsAlone)
{
    Image first(offsets()[3], 0, 0, 0, 0), second(offsets()[4], 0, 0, 0, 0);
    first.load();
    // An unchanged pointer shows that the preload did not replace the pixels this record already
    // had.
    std::uint32_t* kept = first.pixels;
    std::vector<Image*> records{&first, &second};
    preload_bank_images(MappedFile(folder() / "Sprites.dat").bytes(), records, 2);
    EXPECT_EQ(first.pixels, kept);
    EXPECT_TRUE(second.is_loaded());
}

// Out of bank order and with repeats, as a caller might list them: each record still gets its own
// picture, and no two workers share a record.
TEST_F(BankPreload, TakesRecordsInAnyOrderAndRepeated)
{
    std::vector<std::unique_ptr<Image>> threaded;
    std::vector<Image*> records;
    // The indices run 299, 296 and so on down to 2, which makes 100 records. None of them is the
    // broken record 150, so all must load.
    for (int i = 299; i >= 0; i -= 3) {
        threaded.push_back(std::make_unique<Image>(offsets()[std::size_t(i)], 0, 0, 0, 0));
        records.push_back(threaded.back().get());
        // The record of picture 299 is added again in each round, so it fills 101 of the 200
        // entries.
        records.push_back(threaded.front().get());
    }
    preload_bank_images(MappedFile(folder() / "Sprites.dat").bytes(), records, 4);
    for (const auto& record : threaded) {
        Image alone(record->offset, 0, 0, 0, 0);
        alone.load();
        ASSERT_TRUE(record->is_loaded());
        ASSERT_EQ(record->width, alone.width);
        ASSERT_EQ(std::memcmp(record->pixels, alone.pixels, std::size_t(alone.width) * alone.height * 4), 0);
    }
}

// Records that a preload started for, as the image preloader frame starts it.
struct StartedPreload {
    // Keeps the mapping and the images together. The tests declare it before the preload, so it is
    // destroyed after the preload that works on its bytes and records.
    StartedPreload(const std::vector<int>& offsets, const std::string& bank_path) : bank(bank_path)
    {
        for (int offset : offsets) {
            owned.push_back(std::make_unique<Image>(offset, 0, 0, 0, 0));
            records.push_back(owned.back().get());
        }
    }
    MappedFile bank;
    std::vector<std::unique_ptr<Image>> owned;
    std::vector<Image*> records;
};

TEST_F(BankPreload, RecordsGetTheirPicturesOnlyWhenTheStartedPreloadFinishes)
{
    StartedPreload started(offsets(), folder() / "Sprites.dat");
    ::BankPreload preload(started.bank.bytes(), started.records, 4);
    // Workers may already have decoded pictures by now, but no record may show one before finish()
    // is called.
    for (Image* record : started.records)
        ASSERT_FALSE(record->is_loaded());
    // A record loaded in the meantime keeps the pixels it got.
    started.records[7]->load();
    const std::uint32_t* loaded_meanwhile = started.records[7]->pixels;
    preload.finish();
    EXPECT_EQ(started.records[7]->pixels, loaded_meanwhile);
    EXPECT_TRUE(started.records[0]->is_loaded());
    EXPECT_FALSE(started.records[150]->is_loaded());
    EXPECT_TRUE(started.records[299]->is_loaded());
}

TEST_F(BankPreload, APreloadDroppedUnfinishedChangesNoRecord)
{
    // The inner braces destroy the preload without a call to finish(), while the mapping and the
    // records are still alive.
    StartedPreload started(offsets(), folder() / "Sprites.dat");
    { ::BankPreload dropped(started.bank.bytes(), started.records, 4); }
    for (Image* record : started.records)
        EXPECT_FALSE(record->is_loaded());
}

}  // namespace
