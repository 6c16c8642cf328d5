#include "engine/graphics/pixel_arena.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST(PixelArena, RefusesWhatNoBlockShouldHold)
{
    PixelArena arena;
    EXPECT_EQ(arena.allocate(0), nullptr);
    EXPECT_EQ(arena.allocate(std::size_t(1) << 40), nullptr);
    EXPECT_NE(arena.allocate(16), nullptr);
}

}  // namespace
