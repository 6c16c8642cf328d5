// Red and blue switches flip the saved switch status, which inverts every switch block of the
// room and records the player's restart position; interaction rings follow the player's distance.
#include <gmock/gmock.h>

#include "engine/objects/maths.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/blocks/block_fixture.h"

namespace {

constexpr int savedata_type = 74;

// A room in play at 3,-2, whose restart position the switches record.
class SwitchBlockTest : public BlockTest {
protected:
    SwitchBlockTest() { start.room_x = 3, start.room_y = -2; }
    double saved(const std::string& key) { return ini(savedata_type).read_current_number(key, -99); }
    void set_status(double status) { ini(savedata_type).write_current_number("Switch Block Status", status); }
    // A switch of the colour at its tile, set up as the sprite factory does for the status.
    Active* switch_at(int direction, int column, int row, double angle)
    {
        auto* button = place<SwitchBlockSwitch_86>(column * 32 + 16, row * 32 + 16);
        button->set_direction(direction);
        set_value(button, SwitchBlockSwitch_86::column, column);
        set_value(button, SwitchBlockSwitch_86::row, row);
        button->set_angle(angle);
        const double status = saved("Switch Block Status");
        button->force_frame(direction == 1 ? static_cast<int>(1 - status) : static_cast<int>(status));
        return button;
    }
    // A block of the colour, solid (pasted) or passable as the room set-up leaves it for the status.
    Active* block_at(int direction, int x, int y)
    {
        auto* block = place<SwitchBlock_84>(x, y);
        block->set_direction(direction);
        if (direction == static_cast<int>(saved("Switch Block Status")) + 1) {
            block->paste_into_background(1);
        } else {
            block->force_frame(1);
            block->blend_color.set_inverted_alpha(192);
        }
        return block;
    }
};

TEST_F(SwitchBlockTest, PressingTheUpSwitchInvertsEveryBlock)
{
    set_status(0);
    Active* red_switch = switch_at(1, 5, 5, 0);
    Active* blue_switch = switch_at(2, 10, 5, 180);
    Active* red_block = block_at(1, 400, 400);
    Active* blue_block = block_at(2, 600, 400);
    ASSERT_EQ(pastes(), 1u);  // the red block
    // Each tick: the status after it, the switch frames and the block frames.
    struct Step {
        const char* name;
        FrameObject* stand_on;  // null: away from every switch
        double status;
        int red_switch_frame, blue_switch_frame, red_block_frame, blue_block_frame;
        std::size_t pastes, down_sounds, block_sounds, glows;
    } steps[] = {
        {"press blue", blue_switch, 1, 0, 1, 1, 0, 1, 1, 1, 1},
        {"stay on blue", blue_switch, 1, 0, 1, 1, 0, 1, 0, 0, 0},
        {"press red, up now", red_switch, 0, 1, 0, 0, 1, 1, 1, 1, 1},
        {"stay on red", red_switch, 0, 1, 0, 0, 1, 1, 0, 0, 0},
        {"away", nullptr, 0, 1, 0, 0, 1, 1, 0, 0, 0},
    };
    for (const Step& s : steps) {
        if (s.stand_on)  // the switch at the corner of the box around the player
            put_player(s.stand_on->x - 9, s.stand_on->y + 13);
        else
            put_player(100, 100);
        const std::size_t glows_before = type_instances<GlowSmokeEffect_55>(frame()).size();
        game->pass();
        EXPECT_EQ(saved("Switch Block Status"), s.status) << s.name;
        EXPECT_EQ(red_switch->current_frame_index(), s.red_switch_frame) << s.name;
        EXPECT_EQ(blue_switch->current_frame_index(), s.blue_switch_frame) << s.name;
        EXPECT_EQ(red_block->current_frame_index(), s.red_block_frame) << s.name;
        EXPECT_EQ(blue_block->current_frame_index(), s.blue_block_frame) << s.name;
        EXPECT_EQ(red_block->blend_color.a, s.red_block_frame == 0 ? 255 : 63) << s.name;
        EXPECT_EQ(blue_block->blend_color.a, s.blue_block_frame == 0 ? 255 : 63) << s.name;
        EXPECT_EQ(pastes(), s.pastes) << s.name;
        EXPECT_EQ(sounds("Switch Down"), s.down_sounds) << s.name;
        EXPECT_EQ(sounds("Switch Block"), s.block_sounds) << s.name;
        EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size() - glows_before, s.glows) << s.name;
        EXPECT_FALSE(frame().flag_is_set(group_switch_block_status)) << s.name;
        forget_sounds();
    }
    // The last press is the restart position: the red switch's tile, facing right.
    EXPECT_EQ(saved("X Position"), 5);
    EXPECT_EQ(saved("Y Position"), 5);
    EXPECT_EQ(saved("Direction"), 1);
    EXPECT_EQ(saved("X Room"), 3);
    EXPECT_EQ(saved("Y Room"), -2);
}

TEST_F(SwitchBlockTest, TheRestartDirectionComesFromTheSwitchAngle)
{
    struct Case {
        double angle;
        double direction;
    } cases[] = {{0, 1}, {90, 1}, {180, -1}, {270, -1}};
    for (const Case& c : cases) {
        set_status(0);
        Active* button = switch_at(2, 7, 3, c.angle);
        put_player(button->x, button->y);
        game->pass();
        EXPECT_EQ(saved("Switch Block Status"), 1) << c.angle;
        EXPECT_EQ(saved("Direction"), c.direction) << c.angle;
        button->destroy();
        game->pass();
    }
}

TEST_F(SwitchBlockTest, NoPressWithoutExactlyOnePlayerBody)
{
    set_status(0);
    Active* blue_switch = switch_at(2, 10, 5, 0);
    put_player(blue_switch->x, blue_switch->y);
    transform_tick();  // the ball is made where the character stands
    EXPECT_EQ(saved("Switch Block Status"), 0);
    EXPECT_EQ(value_of(blue_switch, SwitchBlockSwitch_86::player_on), 0);
    EXPECT_EQ(blue_switch->current_frame_index(), 0);
    ticks(2);  // the character went at the end of the tick
    EXPECT_EQ(saved("Switch Block Status"), 1);
}

TEST_F(SwitchBlockTest, AMissingStatusReadsZero)
{
    ini(savedata_type).delete_key("General", "Switch Block Status");
    Active* red_switch = switch_at(1, 2, 2, 0);  // down: status 0 cannot press red
    put_player(red_switch->x, red_switch->y);
    ticks(2);
    EXPECT_EQ(saved("Switch Block Status"), -99);
    EXPECT_EQ(red_switch->current_frame_index(), 1);
    EXPECT_EQ(value_of(red_switch, SwitchBlockSwitch_86::player_on), 1);
}

TEST_F(SwitchBlockTest, RingsFollowThePlayersDistance)
{
    struct Case {
        int distance;
        double scale, visibility;
    } cases[] = {{20, 1, 0.5}, {32, 1, 0.5}, {75, 0.62931, 0.25}, {90, 0.5, 0}, {200, 0.5, 0}};
    for (const Case& c : cases) {
        put_player(300, 300);
        auto* ring = place<PlayerInteractionRing_142>(300 + c.distance, 300);
        set_value(ring, PlayerInteractionRing_142::nearness, 1);  // fully near
        ring->set_angle(40);
        game->pass();
        EXPECT_EQ(value_of(ring, PlayerInteractionRing_142::player_distance), c.distance);
        EXPECT_NEAR(ring->x_scale, c.scale, 1e-4) << c.distance;
        EXPECT_NEAR(value_of(ring, PlayerInteractionRing_142::visibility), c.visibility, 1e-6) << c.distance;
        // The nearest ring fades in by a tenth a tick, the others out.
        const bool nearest = static_cast<long long>(frame().global_values->get(GlobalValue::scratch_b)) ==
            static_cast<long long>(ring->handle);
        const double fade = nearest ? 1 : 0.9;
        EXPECT_NEAR(value_of(ring, PlayerInteractionRing_142::nearness), fade, 1e-9) << c.distance;
        const int shown = static_cast<int>(map_range(static_cast<float>(fade * c.visibility), 0, 1, 255, 140, true));
        EXPECT_EQ(ring->blend_color.a, 255 - shown) << c.distance;
        // An idle ring stands still.
        EXPECT_EQ(ring->get_direction(), 2);
        EXPECT_EQ(ring->get_angle(), 0);
        ring->destroy();
        game->pass();
    }
    // With two player bodies the distance is not measured.
    put_player(300, 300);
    auto* ring = place<PlayerInteractionRing_142>(310, 300);
    transform_tick();
    EXPECT_EQ(value_of(ring, PlayerInteractionRing_142::player_distance), 65535);
    EXPECT_EQ(ring->blend_color.a, 0);  // not near: invisible
}

}  // namespace
