// The switchworks' switches played by keys: the blue switch swaps the red and blue blocks, the
// green switch the two rows of time blocks. A block that turns passable shows its passable
// picture and leaves the room's obstacles at its cell; one that turns solid shows its solid
// picture and is an obstacle there. The game turns the blocks about their cells' centres and
// removes a block's obstacle where it covers that centre, so the blocks must fill their cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr int switchworks = 2;
constexpr int solid_frame = 0, passable_frame = 1;

// Each block of the case, and whether it should now be solid.
using BlockStates = std::vector<std::pair<FrameObject*, bool>>;

struct BlockSwap {
    const char* name;
    int column, row;  // where Quobb resumes, left of the switch
    std::function<bool(Frame3&)> pressed;
    std::function<BlockStates(Frame3&)> blocks;
};

// Once the blue switch has turned the status to 1, the blue blocks (direction 2) are the solid ones.
BlockStates switch_blocks(Frame3& frame)
{
    BlockStates states;
    for (FrameObject* block : type_instances<SwitchBlock_84>(frame))
        states.emplace_back(block, as_active(block)->get_direction() == 2);
    return states;
}

// While the green switch keeps the timer running, the time blocks of state 1 are the solid ones.
BlockStates time_blocks(Frame3& frame)
{
    BlockStates states;
    for (FrameObject* block : type_instances<TimeBlock_109>(frame))
        states.emplace_back(block, value_of(block, TimeBlock_109::solid_state) == 1);
    return states;
}

const BlockSwap block_swaps[] = {
    {"TheBlueSwitchSwapsTheRedAndBlueBlocks", 14, 14,
     [](Frame3& frame) {
         auto* save = first_instance<Savedata_85>(frame);
         return save && save->read_number("General", "Switch Block Status", 0) == 1;
     },
     switch_blocks},
    {"TheGreenSwitchSwapsTheRowsOfTimeBlocks", 24, 15,
     [](Frame3& frame) {
         const SelectionList& switches = type_instances<TimeBlockSwitch_110>(frame);
         return !switches.empty() && as_active(switches.front())->get_direction() == 2;
     },
     time_blocks},
};

class SwitchworksBlocks : public testing::TestWithParam<BlockSwap> {
protected:
    WorldFolder world_;
};

TEST_P(SwitchworksBlocks, SwapWhenQuobbStepsOntoTheSwitch)
{
    const BlockSwap& swap = GetParam();
    resume_game_at(world_, switchworks, 0, swap.column, swap.row);
    PlaySession play(world_.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    Frame3& frame = play.game_frame();
    ASSERT_FALSE(swap.blocks(frame).empty());
    for (const auto& [block, solid] : swap.blocks(frame)) {
        ASSERT_EQ(as_active(block)->current_frame_index(), solid ? passable_frame : solid_frame)
            << "the other blocks are solid at first";
        ASSERT_EQ(frame.background_obstacle_at(block->x, block->y), !solid);
    }

    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return swap.pressed(frame); }, 200)) << "Quobb never stepped onto the switch";
    play.release(right);
    // Standing on the switch; every block takes its new state within a few ticks.
    play.ticks(10);
    for (const auto& [block, solid] : swap.blocks(frame)) {
        const std::string where = std::to_string(block->x) + "," + std::to_string(block->y);
        EXPECT_EQ(as_active(block)->current_frame_index(), solid ? solid_frame : passable_frame) << where;
        EXPECT_EQ(frame.background_obstacle_at(block->x, block->y), solid) << where;
    }
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, SwitchworksBlocks, testing::ValuesIn(block_swaps),
                         [](const testing::TestParamInfo<BlockSwap>& info) { return std::string(info.param.name); });

}  // namespace
