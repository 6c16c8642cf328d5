// A shift block's obstacle shape is pasted 64 pixels out along its angle while its room loads: the
// block steps out, x := trunc(x + 64 cos a), y := trunc(y - 64 sin a), pastes its shape there and
// steps back, x := trunc(x - 64 cos a), y := trunc(y + 64 sin a), each sum in double precision and
// truncated toward zero. Where a step is not a whole number of pixels the block ends a pixel from
// where the room placed it, and each load of the room places it anew.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "tests/game/events/blocks/block_fixture.h"

namespace {

// The corner of a cell that the sprite factory puts a shift block on: the room's tile grid lies at
// (-31, -26), and the block at the cell's corner shared with the next cell down and right.
constexpr int cell_x(int column)
{
    return tile_grid_x + column * 32 + 32;
}
constexpr int cell_y(int row)
{
    return tile_grid_y + row * 32 + 32;
}

// The block's angle is the sprite's number of quarter turns, kept in single precision: 0.5 is 45
// degrees, 0.3333333333 is 29.99999999 degrees, which single precision keeps as 30.
struct WalkCase {
    const char* name;
    const char* sprite;
    int column, row;
    int shape_x, shape_y;  // where the block stood while its shape was pasted
    int end_x, end_y;      // where it stands after the load
};

void PrintTo(const WalkCase& c, std::ostream* out)
{
    *out << c.sprite << " at cell " << c.column << ", " << c.row;
}

// With a = angle x 0.017453292519943295 (each figure below is the double the game computes):
//   cos 90  =  6.1e-17: 64 cos a =  3.9e-15     sin 90  =  1
//   cos 180 = -1                               sin 180 =  1.2e-16: 64 sin a =  7.8e-15
//   cos 270 = -1.8e-16: 64 cos a = -1.2e-14     sin 270 = -1
//   64 cos 45 = 45.254833995939045              64 sin 45 = 45.25483399593904
//   64 cos 30 = 55.42562584220408               64 sin 30 = 31.999999999999996
//   64 cos 135 = -45.25483399593904             64 sin 135 = 45.254833995939045
//   64 cos 210 = -55.42562584220407             64 sin 210 = -32.00000000000001
//   64 cos 315 = 45.25483399593903              64 sin 315 = -45.25483399593905
// A sum a few 1e-15 off a whole number rounds to it where the double's spacing is wider than
// twice the difference (above 64 or so), and stays just below or above it nearer zero.
const WalkCase walk_cases[] = {
    // 1 + 64 = 65, 6 - 0 = 6; back: 65 - 64 = 1, 6 + 0 = 6.
    {"Right", "Shift Block 0", 0, 0, 65, 6, 1, 6},
    // Out: trunc(1 + 3.9e-15) = 1, 6 - 64 = -58; back: trunc(1 - 3.9e-15) = trunc(0.9999999999999961) = 0,
    // -58 + 64 = 6.
    {"UpAtTheTopLeft", "Shift Block 1", 0, 0, 1, -58, 0, 6},
    // 385 + 3.9e-15 and 385 - 3.9e-15 are both 385 in double: the block ends where it started.
    {"UpInTheMiddle", "Shift Block 1", 12, 6, 385, 134, 385, 198},
    // Out: 1 - 64 = -63, trunc(6 - 7.8e-15) = trunc(5.999999999999992) = 5; back: -63 + 64 = 1,
    // trunc(5 + 7.8e-15) = 5: the block ends on its shape's row.
    {"LeftAtTheTopLeft", "Shift Block 2", 0, 0, -63, 5, 1, 5},
    {"LeftInTheMiddle", "Shift Block 2", 12, 6, 321, 198, 385, 198},
    // Out: trunc(1 - 1.2e-14) = 0, 6 + 64 = 70; back: trunc(0 + 1.2e-14) = 0, 70 - 64 = 6: the block
    // ends on its shape's column.
    {"DownAtTheTopLeft", "Shift Block 3", 0, 0, 0, 70, 0, 6},
    // trunc(33 - 1.2e-14) = trunc(32.99999999999999) = 32, and back trunc(32 + 1.2e-14) = 32.
    {"DownInTheSecondColumn", "Shift Block 3", 1, 0, 32, 70, 32, 6},
    // Out: trunc(46.25) = 46, trunc(6 - 45.25) = trunc(-39.25) = -39 (toward zero); back:
    // trunc(46 - 45.25) = trunc(0.75) = 0, trunc(-39 + 45.25) = trunc(6.25) = 6.
    {"UpRightAtTheTopLeft", "Shift Block 0.5", 0, 0, 46, -39, 0, 6},
    // Out: trunc(430.25) = 430, trunc(152.75) = 152; back: trunc(384.75) = 384, trunc(197.25) = 197.
    {"UpRightInTheMiddle", "Shift Block 0.5", 12, 6, 430, 152, 384, 197},
    // Out: trunc(56.43) = 56, trunc(38 - 31.999999999999996) = trunc(6.000000000000004) = 6; back:
    // trunc(56 - 55.43) = 0, 6 + 31.999999999999996 rounds to 38.
    {"ThirtyDegreesAtTheLeft", "Shift Block 0.3333333333", 0, 1, 56, 6, 0, 38},
    // Out: trunc(440.43) = 440, 198 - 31.999999999999996 rounds to 166; back: trunc(384.57) = 384,
    // 166 + 31.999999999999996 rounds to 198.
    {"ThirtyDegreesInTheMiddle", "Shift Block 0.3333333333", 12, 6, 440, 166, 384, 198},
    // Out: trunc(1 - 45.25) = trunc(-44.25) = -44 and trunc(6 - 45.25) = -39, both toward zero;
    // back: trunc(-44 + 45.25) = 1, trunc(-39 + 45.25) = 6: where it started.
    {"UpLeftAtTheTopLeft", "Shift Block 1.5", 0, 0, -44, -39, 1, 6},
    // Out: trunc(1 - 55.43) = trunc(-54.43) = -54, trunc(38 + 32.00000000000001) = 70; back:
    // trunc(-54 + 55.43) = 1, trunc(70 - 32.00000000000001) = trunc(37.99999999999999) = 37.
    {"DownLeftAtTheLeft", "Shift Block 2.3333333333", 0, 1, -54, 70, 1, 37},
    // Out: trunc(942.25) = 942, trunc(563.25) = 563; back: trunc(896.75) = 896, trunc(517.75) = 517.
    {"DownRightAtTheBottomRight", "Shift Block 3.5", 28, 16, 942, 563, 896, 517},
};

class ShiftBlockWalk : public BlockTest, public testing::WithParamInterface<WalkCase> {
protected:
    ShiftBlockWalk()
    {
        const WalkCase& c = GetParam();
        room.sprites = TestRoom::sprite_list({{c.sprite, c.column, c.row}});
    }
    Active* the_block()
    {
        const SelectionList& blocks = frame().instances_of(ShiftBlock_92::type_id);
        EXPECT_EQ(blocks.size(), 1u);
        return blocks.empty() ? nullptr : active(blocks.front());
    }
    // Where the block stood when its shape was pasted: the paste lies at the shape's hot spot.
    std::array<int, 2> shape_place(Active* block)
    {
        EXPECT_EQ(pastes(), 1u);
        block->set_animation(13);
        const Image* shape = block->get_image();
        block->set_animation(12);
        return {paste(0).dest_x + shape->hot_x, paste(0).dest_y + shape->hot_y};
    }
};

TEST_P(ShiftBlockWalk, PastesItsShapeOutAlongItsAngleAndStepsBackByTruncatedSums)
{
    const WalkCase& c = GetParam();
    Active* block = the_block();
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(pastes(), 1u);
    EXPECT_EQ(shape_place(block), (std::array{c.shape_x, c.shape_y}))
        << "placed at " << cell_x(c.column) << ", " << cell_y(c.row);
    EXPECT_EQ((std::array{block->x, block->y}), (std::array{c.end_x, c.end_y}))
        << "placed at " << cell_x(c.column) << ", " << cell_y(c.row);
    EXPECT_EQ(paste(0).type, 1);
    EXPECT_EQ(block->get_animation(), 12);
}

// Each load makes the block again where the room's data puts it: a block that ends a pixel away
// does so by the same pixel at every load, and its shape lies in the same place.
TEST_P(ShiftBlockWalk, EndsInTheSamePlaceAtEveryLoadOfItsRoom)
{
    const WalkCase& c = GetParam();
    for (int load = 1; load <= 3; ++load) {
        Active* block = the_block();
        ASSERT_NE(block, nullptr) << "load " << load;
        ASSERT_EQ(pastes(), 1u) << "load " << load;
        EXPECT_EQ(shape_place(block), (std::array{c.shape_x, c.shape_y})) << "load " << load;
        EXPECT_EQ((std::array{block->x, block->y}), (std::array{c.end_x, c.end_y})) << "load " << load;
        if (load == 3)
            break;
        ASSERT_TRUE(leave_by_the_right()) << "the room has no neighbour: it loads again";
        ASSERT_TRUE(play()) << "load " << load + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Blocks, ShiftBlockWalk, testing::ValuesIn(walk_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
