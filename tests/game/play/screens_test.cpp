// What a player sees of the generated world, compared with reference pictures made on llvmpipe:
// the start room with Quobb in it, the hermit's dialog with its letters and his signpost, the
// settings page, the inventory with an item's description, the floors of the rooms of the
// creatures and of the switches, Quobb at the sunk save point it resumed at, and the twilight. A
// change of the stand-in pictures, the letters or the drawing shows here; rewrite the references on
// purpose with TARNOK_UPDATE_REFERENCES=1 and look at every new picture.
#include <gtest/gtest.h>

#include <string>

#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr int floor_row = 15;
// The rows of the screen from the top of cell row 13 down: the floor where the creatures walk and
// the switches stand. Higher up, robots with sync sensors and the danger sync blocks follow the
// music, whose position the null sound device counts in real time.
constexpr int floor_strip_top = 390;

std::string reference(const std::string& name)
{
    return source_tree_path("tests/game/play/references/" + name + ".png");
}

class Screens : public testing::Test {
protected:
    void start(PlaySession& play)
    {
        ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    }
    void walk_into_the_hermits_room(PlaySession& play)
    {
        const int right = play.control_key("Right");
        play.hold(right);
        ASSERT_TRUE(play.tick_until([&] { return play.room() == "1,0" && play.playing(); }, 600));
        play.release(right);
    }
    void press(PlaySession& play, int key, int ticks = 3)
    {
        play.tap(key);
        play.ticks(ticks);
    }
    Picture shown(PlaySession& play) { return read_render_target(play.run().manager()); }
    Picture floor_strip(PlaySession& play)
    {
        Picture whole = shown(play);
        return whole.region(0, floor_strip_top, whole.width, whole.height - floor_strip_top);
    }

    WorldFolder world;
};

TEST_F(Screens, TheStartRoomWithQuobbStandingOnTheMeadow)
{
    PlaySession play(world.root());
    start(play);
    play.ticks(30);
    EXPECT_TRUE(matches_reference(shown(play), reference("start_room")));
}

TEST_F(Screens, TheHermitsGreetingWrittenInTheBitmapFont)
{
    PlaySession play(world.root());
    start(play);
    ASSERT_NO_FATAL_FAILURE(walk_into_the_hermits_room(play));
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog_popup); }, 120));
    play.ticks(40);
    EXPECT_TRUE(matches_reference(shown(play), reference("hermit_dialog")));
}

// The line after the greeting shows the hermit's signpost where its text would stand.
TEST_F(Screens, TheHermitsSignpostOnALineOfItsOwn)
{
    PlaySession play(world.root());
    start(play);
    ASSERT_NO_FATAL_FAILURE(walk_into_the_hermits_room(play));
    play.read_dialog(2);
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog_popup); }, 120));
    play.ticks(40);
    ASSERT_EQ(type_instances<DialogImage_150>(play.game_frame()).size(), 1u);
    EXPECT_TRUE(matches_reference(shown(play), reference("hermit_signpost")));
}

TEST_F(Screens, TheSettingsPage)
{
    PlaySession play(world.root());
    start(play);
    press(play, play.menu_key("Open and Close"));
    press(play, play.menu_key("Down"));
    press(play, play.menu_key("Select"), 10);
    ASSERT_TRUE(play.group_on(group_settings_main_page));
    EXPECT_TRUE(matches_reference(shown(play), reference("settings_page")));
}

TEST_F(Screens, TheInventoryWithTheMapsDescription)
{
    PlaySession play(world.root());
    start(play);
    press(play, play.control_key("Inventory"), 10);
    ASSERT_TRUE(play.group_on(group_inventory));
    EXPECT_TRUE(matches_reference(shown(play), reference("inventory")));
}

// The floor of a room 60 ticks after the game resumed there.
struct FloorCase {
    const char* name;
    int room_x, column;
    const char* reference;
};

class RoomFloors : public Screens, public testing::WithParamInterface<FloorCase> {};

TEST_P(RoomFloors, LookAsTheyDid)
{
    resume_game_at(world, GetParam().room_x, 0, GetParam().column, floor_row);
    PlaySession play(world.root());
    start(play);
    play.ticks(60);
    EXPECT_TRUE(matches_reference(floor_strip(play), reference(GetParam().reference)));
}

// A game resumed at the clearing's save point: the stone is sunk (it is not ready in the room
// where play starts) and stands in front of Quobb, who shows above it.
TEST_F(Screens, QuobbShowsAboveTheSunkSavePointItResumedAt)
{
    resume_game_at(world, 1, 0, 10, floor_row);
    PlaySession play(world.root());
    start(play);
    play.read_dialog();
    play.ticks(60);
    auto* stone = first_instance<SavePoint_120>(play.game_frame());
    ASSERT_NE(stone, nullptr);
    EXPECT_LT(stone->y_scale, 0.35);
    EXPECT_TRUE(matches_reference(floor_strip(play), reference("sunk_save_point")));
}

// Twilight in the cascade, read from the dusk stone: Quobb walks to and fro until the view has
// narrowed to a ring of darkness with a clear middle, then stands still and its shine glows.
TEST_F(Screens, TheTwilightNarrowsTheViewAroundQuobb)
{
    resume_game_at(world, 3, 0, 16, floor_row);
    PlaySession play(world.root());
    start(play);
    play.ticks(20);
    play.tap(play.control_key("Select"));
    play.ticks(5);
    play.read_dialog(1);
    ASSERT_TRUE(play.tick_until([&] { return !play.group_on(group_dialog); }, 60));
    ASSERT_TRUE(play.group_on(group_twilight)) << "the dusk stone calls the twilight";
    const int left = play.control_key("Left"), right = play.control_key("Right");
    // Moving narrows the view by a step a tick; standing still charges the shine, which shows
    // from a charge of 70 on and opens the view again.
    for (int turn = 0; turn < 20; ++turn) {
        play.hold(turn % 2 ? right : left);
        play.ticks(30);
        play.release(turn % 2 ? right : left);
    }
    play.ticks(80);
    ASSERT_TRUE(play.group_on(group_twilight));
    auto* sight = first_instance<TwilightSight_169>(play.game_frame());
    ASSERT_NE(sight, nullptr);
    EXPECT_GT(value_of(sight, TwilightSight_169::narrowing), 240) << "the view has narrowed";
    EXPECT_TRUE(matches_reference(shown(play), reference("twilight")));
}

INSTANTIATE_TEST_SUITE_P(DemoWorld, RoomFloors,
                         testing::Values(FloorCase{"TheCascadesCreatures", 3, 3, "cascade_creatures"},
                                         FloorCase{"TheSwitchworksSwitchesGateAndKeeper", 2, 3, "switchworks"}),
                         [](const testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

}  // namespace
