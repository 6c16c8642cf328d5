#include "engine/graphics/pixel_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/support/resident_memory.h"

namespace {

TEST(PixelArena, HandsOutSeparateMemoryThatOutlivesTheArena)
{
    std::vector<std::shared_ptr<std::uint32_t[]>> parts;
    const std::vector<std::size_t> sizes = {1, 1000, 3, 2'000'000, 700'000, 5};  // some need a new block
    {
        PixelArena arena;
        for (std::size_t size : sizes) {
            parts.push_back(arena.allocate(size));
            ASSERT_NE(parts.back(), nullptr);
            std::fill_n(parts.back().get(), size, std::uint32_t(parts.size()));
        }
    }
    for (std::size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        const std::uint32_t* part = parts[i].get();
        EXPECT_TRUE(std::all_of(part, part + sizes[i], [i](std::uint32_t pixel) { return pixel == i + 1; }));
    }
}

// A block's pages come in huge pages where the system has them: touching the first picture makes
// the whole first 2 MB present. What no picture got does not stay: neither the end of a block that
// a larger picture left behind, nor the end of the last block once the arena is done.
TEST(PixelArena, GivesBackThePartOfABlockThatNoPictureGot)
{
    constexpr std::size_t huge_page_pixels = (std::size_t(2) << 20) / 4;
    // The large picture does not fit beside the small one: it gets a block of five huge pages.
    constexpr std::size_t small = 1000, large = 4 * huge_page_pixels + 100'000, large_block = 5 * huge_page_pixels;
    std::shared_ptr<std::uint32_t[]> first, second;
    {
        PixelArena arena;
        first = arena.allocate(small);
        ASSERT_NE(first, nullptr);
        std::fill_n(first.get(), small, 7u);
        second = arena.allocate(large);
        ASSERT_NE(second, nullptr);
        std::fill_n(second.get(), large, 9u);
        EXPECT_EQ(resident_pages_within(first.get() + small, (huge_page_pixels - small) * 4), 0u);
    }
    EXPECT_EQ(resident_pages_within(second.get() + large, (large_block - large) * 4), 0u);
    EXPECT_TRUE(std::all_of(first.get(), first.get() + small, [](std::uint32_t pixel) { return pixel == 7u; }));
    EXPECT_TRUE(std::all_of(second.get(), second.get() + large, [](std::uint32_t pixel) { return pixel == 9u; }));
}

TEST(PixelArena, RefusesWhatNoBlockShouldHold)
{
    PixelArena arena;
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_EQ(arena.allocate(std::size_t(1) << 40), nullptr);
    EXPECT_NE(arena.allocate(16), nullptr);
}

}  // namespace
