/*
 * Checks that releasing the pages of a mapped file, or clearing a buffer, lowers the memory held
 * without changing what is read back. Ranges are chosen around page borders, since only whole
 * pages inside a range can be given up. Where memory is counted, the pages are touched first, so
 * that there is something to release.
 */
#include "engine/core/memory_pages.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/mapped_file.h"
#include "tests/support/resident_memory.h"
#include "tests/support/temp_dir.h"

namespace {

// A file of several pages whose every byte differs from its neighbours.
std::string numbered_bytes(std::size_t size)
{
    std::string bytes(size, '\0');
    // i * 7 alone repeats every 256 bytes, which would make all pages of 4096 bytes alike. i / 251
    // shifts the pattern, so a page read from the wrong offset shows up.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 251);
    return bytes;
}

std::string text_of(const MappedFile& file)
{
    return std::string(reinterpret_cast<const char*>(file.bytes().data()), file.bytes().size());
}

struct Release {
    const char* name;
    // UnalignedPages, 3 to 37, runs from 3/8 of page 0 to 5/8 of page 4 and so holds the whole
    // pages 1 to 3.
    std::size_t from_pages_eighths, to_pages_eighths;  // the range, in eighths of a page, cut at the end
};

class GivenBackPages : public testing::TestWithParam<Release> {};

TEST_P(GivenBackPages, ReadTheFilesBytesAgain)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    const std::string contents = numbered_bytes(page * 6 + 100);
    TempDir dir;
    dir.write("bank.dat", contents);
    MappedFile file(dir / "bank.dat");
    ASSERT_EQ(text_of(file), contents);
    const std::size_t from = page * GetParam().from_pages_eighths / 8;
    // WholeFile asks for 7 pages, but the file has 6 and 100 bytes, so the end is cut to the
    // file's size.
    const std::size_t to = std::min(page * GetParam().to_pages_eighths / 8, contents.size());
    release_file_pages(file.bytes().data() + from, to - from);
    EXPECT_EQ(text_of(file), contents);
}

INSTANTIATE_TEST_SUITE_P(Ranges, GivenBackPages,
                         testing::Values(Release{"WholeFile", 0, 7 * 8}, Release{"Nothing", 16, 16},
                                         Release{"InsideOnePage", 9, 14}, Release{"UnalignedPages", 3, 37},
                                         Release{"AlignedPages", 8, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GivenBackPages, NoLongerCountAsTheProcesssMemory)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    TempDir dir;
    dir.write("bank.dat", numbered_bytes(page * 16));
    MappedFile file(dir / "bank.dat");
    // The comparison reads every byte, which brings all 16 pages into memory before they are
    // counted.
    ASSERT_EQ(text_of(file), numbered_bytes(page * 16));
    ASSERT_EQ(resident_kilobytes_of_mapping(file.bytes().data()), long(page * 16 / 1024));
    release_file_pages(file.bytes().data() + page / 2, page * 8);  // seven whole pages inside
    // The range runs from page 0.5 to 8.5, so pages 1 to 7 go and 16 - 7 = 9 remain.
    EXPECT_EQ(resident_kilobytes_of_mapping(file.bytes().data()), long(page * 9 / 1024));
    release_file_pages(file.bytes().data(), file.bytes().size());
    EXPECT_EQ(resident_kilobytes_of_mapping(file.bytes().data()), 0);
}

// Cleared memory reads as zero; the whole pages inside the range are given back rather than
// written, and the bytes around the range stay as they were.
TEST(ClearedMemory, ReadsZeroAndHoldsNoWholePage)
{
    const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    struct Range {
        std::size_t from, to;  // bytes into a buffer of eight pages
    };
    for (const Range range : {Range{page / 2, page * 6 + 100}, Range{page, page * 3}, Range{10, 20}, Range{5, 5}}) {
        SCOPED_TRACE(std::to_string(range.from) + " to " + std::to_string(range.to));
        const std::string contents = numbered_bytes(page * 8);
        auto* buffer = static_cast<char*>(aligned_alloc(page, page * 8));
        ASSERT_NE(buffer, nullptr);
        std::copy(contents.begin(), contents.end(), buffer);
        clear_to_zero(buffer + range.from, range.to - range.from);
        // Counted before the loop below, because reading the pages could make them resident again.
        EXPECT_EQ(resident_pages_within(buffer + range.from, range.to - range.from), 0u);
        for (std::size_t i = 0; i < page * 8; ++i) {
            const bool cleared = i >= range.from && i < range.to;
            ASSERT_EQ(buffer[i], cleared ? '\0' : contents[i]) << "byte " << i;
        }
        free(buffer);
    }
}

}  // namespace
