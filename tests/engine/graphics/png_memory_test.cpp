#include "engine/graphics/png_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

bool aligned(const void* memory)
{
    return reinterpret_cast<std::uintptr_t>(memory) % alignof(std::max_align_t) == 0;
}

// Requests of one picture, some larger than a block, get separate aligned memory that keeps what
// was written into it until the reset.
TEST(PngMemory, HandsOutSeparateAlignedMemoryUntilTheReset)
{
    PngMemory memory;
    const std::vector<std::size_t> sizes = {1, 7000, 33000, 3, 500'000, 40, 2'000'000, 0, 9};
    for (int picture = 0; picture < 3; ++picture) {
        std::vector<std::uint8_t*> parts;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            parts.push_back(static_cast<std::uint8_t*>(memory.allocate(sizes[i])));
            ASSERT_NE(parts.back(), nullptr);
            EXPECT_TRUE(aligned(parts.back()));
            std::memset(parts.back(), int(i + 1), sizes[i]);
        }
        for (std::size_t i = 0; i < sizes.size(); ++i)
            for (std::size_t byte = 0; byte < sizes[i]; ++byte)
                ASSERT_EQ(parts[i][byte], i + 1) << "request " << i;
        memory.reset();
        EXPECT_EQ(memory.used(), 0u);
    }
}

TEST(PngMemory, TheLatestRequestIsReusedWhenFreed)
{
    PngMemory memory;
    void* first = memory.allocate(100);
    void* second = memory.allocate(5000);
    memory.free(first);  // not the latest: kept until the reset
    memory.free(second);
    EXPECT_EQ(memory.allocate(5000), second);
    const std::size_t used = memory.used();
    memory.free(nullptr);
    EXPECT_EQ(memory.used(), used);
}

// A broken file must not make libpng's memory grow without end.
TEST(PngMemory, RefusesRequestsBeyondWhatOnePictureNeeds)
{
    PngMemory memory;
    EXPECT_EQ(memory.allocate(std::size_t(1) << 40), nullptr);
    int granted = 0;
    while (memory.allocate(std::size_t(1) << 20) && granted < 1000)
        ++granted;
    EXPECT_GT(granted, 4);
    EXPECT_LT(granted, 1000);
    memory.reset();
    EXPECT_NE(memory.allocate(std::size_t(1) << 20), nullptr);
}

}  // namespace
