// What the demo's stand-in pictures show in play, compared with references made on llvmpipe: the
// notice of the acorn picked up in the clearing, whose picture and count stand inside the
// notice's panel, and the meadow's minimap of a save slot that has seen four rooms.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/collision.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr int clearing = 1, meadow = 0, floor_row = 15;
constexpr int beyond_the_pit = 18;  // the clearing's floor past its pit, left of the acorn
const char* const slot_file = "Settings/Tarnok Project - Little Hollowmere, Red.ini";
// The notice fades in over 50 ticks and holds until 250.
constexpr double notice_shown = 60;
// The rows of the screen that show the notice, at its bottom.
constexpr int notice_top = 440;
// The meadow's minimap sprite stands at the middle of cell 25, 3.
constexpr int minimap_x = 745, minimap_y = 66, minimap_size = 80;

std::string reference(const std::string& name)
{
    return source_tree_path("tests/game/play/references/" + name + ".png");
}

CollisionBox box_of(FrameObject* object)
{
    return object->get_collision()->get_box();
}

::testing::AssertionResult inside(FrameObject* inner, FrameObject* outer)
{
    const CollisionBox a = box_of(inner), b = box_of(outer);
    if (a.x1 >= b.x1 && a.y1 >= b.y1 && a.x2 <= b.x2 && a.y2 <= b.y2)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << inner->name << " at " << a.x1 << "," << a.y1 << " to " << a.x2 << ","
                                         << a.y2 << " is not inside " << outer->name << " at " << b.x1 << "," << b.y1
                                         << " to " << b.x2 << "," << b.y2;
}

TEST(StandInScreens, TheAcornPickedUpShowsInsideTheNoticeWithItsCount)
{
    WorldFolder world;
    resume_game_at(world, clearing, 0, beyond_the_pit, floor_row);
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    play.read_dialog();
    const int right = play.control_key("Right");
    play.hold(right);
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_transactions); }, 300)) << "no acorn was taken";
    play.release(right);
    Frame3& frame = play.game_frame();
    auto* panel = first_instance<TransactionGrid_185>(frame);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(play.tick_until(
        [&] { return value_of(panel, TransactionGrid_185::display_timer) >= notice_shown; }, 100));
    auto* acorn = first_instance<ItemTransaction_187>(frame);
    auto* count = first_instance<TransactionItemCounter_188>(frame);
    ASSERT_NE(acorn, nullptr);
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(inside(acorn, panel));
    EXPECT_TRUE(inside(count, acorn)) << "the count stands in its item's cell";
    const Picture shown = read_render_target(play.run().manager());
    EXPECT_TRUE(matches_reference(shown.region(0, notice_top, shown.width, shown.height - notice_top),
                                  reference("pickup_notice")));
}

TEST(StandInScreens, TheMeadowsMinimapShowsTheRoomsOfItsSlot)
{
    WorldFolder world;
    resume_game_at(world, meadow, 0, 2, floor_row);
    world.write(slot_file, world.read(slot_file) + "\n[Map]\n0,0=1\n1,0=1\n2,0=1\n3,0=1\n");
    PlaySession play(world.root());
    ASSERT_TRUE(play.tick_until([&] { return play.playing(); }, 300)) << "the room never became playable";
    play.ticks(30);
    const Picture shown = read_render_target(play.run().manager());
    EXPECT_TRUE(matches_reference(shown.region(minimap_x, minimap_y, minimap_size, minimap_size / 2),
                                  reference("meadow_minimap")));
}

}  // namespace
