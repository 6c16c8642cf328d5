// Attack, shift and hide blocks react to the player's distance: attack blocks arm, shake and
// strike, shift blocks slide out and back, hide blocks fade; attack and shift blocks paste their
// obstacle shapes once per room load.
#include <gmock/gmock.h>

#include <array>
#include <cmath>
#include <vector>

#include "tests/game/events/blocks/block_fixture.h"
#include "tests/support/test_name.h"

namespace {

class DistanceBlockTest : public BlockTest {};

TEST_F(DistanceBlockTest, AnAttackBlockArmsShakesAndStrikes)
{
    // Facing right: its tip is 48 pixels to the right.
    auto* block = place<AttackBlock_91>(400, 300);
    block->set_animation(12);
    struct Step {
        const char* name;
        int player_x, player_y;
        double shake;  // AttackBlock_91::shake after the tick
        std::size_t shake_sounds, strike_sounds;
        int animation;
    } steps[] = {
        {"near from the start: not armed", 400, 390, 0, 0, 0, 12},
        {"between the radii: still not armed", 400, 410, 0, 0, 0, 12},
        {"far: armed", 400, 450, 45, 0, 0, 12},
        {"near: the shaking starts", 400, 390, 43, 1, 0, 12},
        {"near: shaking on", 400, 390, 42, 0, 0, 12},
        {"at the tip: strike", 448, 300, 0, 0, 1, 13},
        {"at the tip again: no second strike", 448, 300, 0, 0, 0, 13},
    };
    for (const Step& s : steps) {
        put_player(s.player_x, s.player_y);
        game->pass();
        EXPECT_EQ(value_of(block, AttackBlock_91::shake), s.shake) << s.name;
        EXPECT_EQ(sounds("Shake Block"), s.shake_sounds) << s.name;
        EXPECT_EQ(sounds("Attack Block"), s.strike_sounds) << s.name;
        EXPECT_EQ(block->get_animation(), s.animation) << s.name;
        EXPECT_LE(std::abs(std::remainder(block->get_angle(), 360.0)), 3.0001) << s.name;
        forget_sounds();
    }
    EXPECT_EQ(string_of(block, AttackBlock_91::cause), "Attack Block");
}

TEST_F(DistanceBlockTest, AShakeLastsFortyFourTicksAndAStrikeMakesBothSounds)
{
    auto* block = place<AttackBlock_91>(400, 300);
    block->set_animation(12);
    set_value(block, AttackBlock_91::shake, 45);  // armed
    set_value(block, AttackBlock_91::facing, 90);  // facing up: its tip is 48 pixels above
    int shaking = 0;
    for (int tick = 0; tick < 60; ++tick) {
        const double before = value_of(block, AttackBlock_91::shake);
        put_player(400, 390);
        game->pass();
        if (value_of(block, AttackBlock_91::shake) < before)
            ++shaking;
    }
    EXPECT_EQ(shaking, 44);
    EXPECT_EQ(value_of(block, AttackBlock_91::shake), 0);  // the player never went away: not armed again
    EXPECT_DOUBLE_EQ(block->get_angle(), 90);

    // Armed and reached at its tip in one tick: the shake starts and the strike ends it.
    set_value(block, AttackBlock_91::shake, 45);
    put_player(400, 252);
    forget_sounds();
    game->pass();
    EXPECT_EQ(value_of(block, AttackBlock_91::shake), 0);
    EXPECT_EQ(sounds("Shake Block"), 1u);
    EXPECT_EQ(sounds("Attack Block"), 1u);
    EXPECT_EQ(block->get_animation(), 13);
}

TEST_F(DistanceBlockTest, AShiftBlockSlidesOutAndBackOneFrameATick)
{
    auto* block = place<ShiftBlock_92>(400, 150);
    block->set_animation(12);
    // Where the player stands in each tick (far, near or between the radii), and the frame after it.
    struct Step {
        int distance;
        int frame;
    } steps[] = {
        {300, 0}, {100, 1}, {300, 2}, {130, 3}, {130, 4}, {130, 5}, {130, 6}, {130, 6}, {130, 6},
        {141, 5}, {100, 4}, {100, 3}, {100, 2}, {100, 1}, {100, 0}, {100, 1},
    };
    int tick = 0;
    for (const Step& s : steps) {
        put_player(400, 150 + s.distance);
        game->pass();
        EXPECT_EQ(block->current_frame_index(), s.frame) << "tick " << tick;
        ++tick;
    }
    EXPECT_EQ(value_of(block, ShiftBlock_92::slide), 1);
}

TEST_F(DistanceBlockTest, AHideBlockFadesByThirtyATick)
{
    struct Case {
        double mode;
        bool near;
        int alpha;
        std::vector<int> alphas;  // after each tick
    } cases[] = {
        {1, true, 255, {225, 195, 165, 135, 105, 75, 45, 15, 0, 0}},
        {1, false, 0, {30, 60}},
        {0, true, 0, {30, 60}},
        {0, false, 255, {225, 195}},
        {0.5, true, 100, {100, 100}},
        {0.5, false, 100, {100, 100}},
    };
    for (const Case& c : cases) {
        auto* block = place<HideBlock_114>(400, 300);
        block->set_animation(12);
        set_value(block, HideBlock_114::mode, c.mode);
        block->blend_color.set_alpha(c.alpha);
        for (int alpha : c.alphas) {
            put_player(block->action_x(), block->action_y() + (c.near ? 119 : 141));
            game->pass();
            EXPECT_EQ(block->blend_color.a, alpha) << c.mode << (c.near ? " near" : " far");
        }
        // Between the radii nothing changes.
        const int before = block->blend_color.a;
        put_player(block->action_x(), block->action_y() + 130);
        game->pass();
        EXPECT_EQ(block->blend_color.a, before) << c.mode;
        block->destroy();
        game->pass();
    }
}

// A block of the room's sprite list, in cell (12, 6): its obstacle shape is pasted while the room
// loads, at the block or 64 pixels out along a shift block's angle.
struct ShapeCase {
    const char* sprite;
    int animation;  // of the shape
    int dx, dy;     // from the block
};

const ShapeCase shape_cases[] = {
    {"Shift Block 0", 13, 64, 0},
    {"Shift Block 1", 13, 0, -64},
    {"Shift Block 2", 13, -64, 0},
    {"Attack Block 0", 14, 0, 0},
};

class ObstacleShape : public BlockTest, public testing::WithParamInterface<ShapeCase> {
protected:
    ObstacleShape() { room.sprites = TestRoom::sprite_list({{GetParam().sprite, 12, 6}}); }
    // The corner of the cell that the sprite factory puts the block on.
    static constexpr int block_x = -31 + 12 * 32 + 32, block_y = -26 + 6 * 32 + 32;
};

TEST_P(ObstacleShape, IsPastedOnceWhileTheRoomLoads)
{
    const ShapeCase& c = GetParam();
    const SelectionList blocks = frame().qualifier_instances(std::array{AttackBlock_91::type_id, ShiftBlock_92::type_id, 0}.data());
    ASSERT_EQ(blocks.size(), 1u);
    auto* block = static_cast<Active*>(blocks.front());
    EXPECT_EQ(block->x, block_x);
    EXPECT_EQ(block->y, block_y);
    EXPECT_EQ(block->get_animation(), 12);
    block->set_animation(c.animation);
    const Image* shape = block->get_image();
    block->set_animation(12);
    ASSERT_EQ(pastes(), 1u);
    EXPECT_EQ(paste(0).dest_x, block_x + c.dx - shape->hot_x);
    EXPECT_EQ(paste(0).dest_y, block_y + c.dy - shape->hot_y);
    EXPECT_EQ(paste(0).type, 1);
    if (block->type_id == AttackBlock_91::type_id) {
        EXPECT_EQ(block->blend_color.a, 255);
    }

    // Outside room loading the bodies do nothing.
    const char* loop = block->type_id == AttackBlock_91::type_id ? "Attack Block Collision Mask" : "Shift Block Collision Mask";
    ASSERT_TRUE(frame().run_named_foreach_loop(loop, block));
    EXPECT_EQ(pastes(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Blocks, ObstacleShape, testing::ValuesIn(shape_cases),
                         [](const auto& info) { return test_name(info.param.sprite); });

}  // namespace
