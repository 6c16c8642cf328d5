// One whole frame of every room of the demo world, as a player resuming there sees it a second
// after the room became playable, compared with reference pictures made on llvmpipe. The rooms'
// scenery (sky, tiles, decorations), the creatures and the music-driven objects all show, so a
// change to how the rooms are drawn, however it is made faster, must leave these pictures as
// they are. The sound plays in step with the ticks, so what follows the music is the same on
// every run.
#include <gtest/gtest.h>

#include <string>

#include "tests/game/play/play_session.h"

namespace {

// Where the player resumes: on the floor near each room's left edge, where it enters walking
// the ring.
constexpr int resume_column = 2, resume_row = 15;
// Ticks after the room became playable: the fade-in is over and the room's life is under way.
constexpr int ticks_in_room = 60;

struct RoomFrame {
    int room_x;
    const char* reference;
};

const RoomFrame room_frames[] = {
    {0, "room_0_0_meadow"},  {1, "room_1_0_clearing"}, {2, "room_2_0_switchworks"},
    {3, "room_3_0_cascade"}, {4, "room_4_0_robot_yard"}, {5, "room_5_0_glade"},
};

class RoomFrames : public testing::TestWithParam<RoomFrame> {
protected:
    WorldFolder world_;
};

TEST_P(RoomFrames, LookAsTheyDid)
{
    const RoomFrame& room = GetParam();
    resume_game_at(world_, room.room_x, 0, resume_column, resume_row);
    PlaySession play(world_.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    ASSERT_EQ(play.room(), std::to_string(room.room_x) + ",0");
    play.ticks(ticks_in_room);
    EXPECT_TRUE(matches_reference(read_render_target(play.run().manager()),
                                  source_tree_path(std::string("tests/game/play/references/") + room.reference + ".png")));
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, RoomFrames, testing::ValuesIn(room_frames),
                         [](const testing::TestParamInfo<RoomFrame>& info) {
                             return "Room" + std::to_string(info.param.room_x) + "_0";
                         });

}  // namespace
