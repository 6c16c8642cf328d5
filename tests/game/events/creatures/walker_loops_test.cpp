// The walkers' loops: the floor and wall probe that leaves the walker as it was, and the settings
// that a room load gives each walker from its group of "Creatures.ini".
#include <gmock/gmock.h>

#include <cstdint>
#include <map>
#include <string>

#include "engine/data/ini_object.h"
#include "engine/objects/random.h"
#include "tests/game/events/creatures/creature_fixture.h"
#include "tests/support/test_world.h"

namespace {

using W = Walker_144;

// Runs the walkers' probe loop on a walker placed by hand, and checks what a walker gets from its
// ini group while a room loads. Probe tests build walls against the walker's probe box and start
// the loop directly. Configuration tests work the other way round: a constructor fills in group,
// items and seed, write_world puts the group into the ini file, SetUp loads the room, and the test
// body mostly just reads the walker. Whatever should affect the load must therefore be set in a
// constructor; in a test body it comes too late.
class WalkerLoopsTest : public CreatureTest {
protected:
    W* walker_at(int x, int y)
    {
        auto* walker = place<W>(x, y);
        walker->set_animation(12);
        return walker;
    }
    // The probe, as the walkers' group runs it in a tick: the group's switch-on event has found
    // the walker.
    void probe(W* walker)
    {
        frame().switch_on_creature_group(group_walkers);
        // The loop is run for this one walker instead of a whole tick, so the checks on place and
        // pose see the probe's work alone.
        frame().run_foreach_loop(loop_walker_animation_control, {walker});
    }
};

// A walker of the room's sprite list (kind "Walker 7"), configured while the room loads from the
// group of "Creatures.ini" that the number names; the test looks at it right after the load's
// contents pass, before a tick of play moves it.
class WalkerConfiguration : public RoomPlayTest {
protected:
    // The 7 in the kind must match the key that write_world adds under "Walkers"; it is the link
    // from the sprite to its group.
    WalkerConfiguration() { room.sprites = TestRoom::sprite_list({{"Walker 7", 12, 9}}); }
    void SetUp() override
    {
        // Calls GameFrameTest directly and so passes over any set-up of RoomPlayTest; the load is
        // done below by hand and goes only as far as the room's contents.
        GameFrameTest::SetUp();
        // A failed ASSERT in the called SetUp leaves only that function, so this one has to stop
        // by itself.
        if (HasFatalFailure())
            return;
        // The seed has to be set before the load, because the load draws the countdowns, the scale
        // and the facing.
        if (seed != 0)
            set_random_seed(seed);
        ASSERT_TRUE(load_through(group_room_contents));
        ASSERT_EQ(type_instances<W>(frame()).size(), 1u);
        walker = first_instance<W>(frame());
    }
    void write_world() override
    {
        // The base writes the world first, as the edit below works on its ini file.
        RoomPlayTest::write_world();
        edit_ini_file(world, "World/Creatures.ini", [this](INI& creatures) {
            creatures.write_string("Walkers", "7", group);
            // With no items nothing is written under the group's name: the walker's number then
            // names a group that does not exist.
            for (const auto& [key, text] : items)
                creatures.write_string(group, key, text);
        });
    }

    // Set before SetUp: the walker's group and what it holds (a group without items is missing),
    // and the random seed of the load (0: the game run's own).
    std::string group = "No Such Group";
    std::map<std::string, std::string> items;
    std::uint32_t seed = 0;
    W* walker = nullptr;
};

// The wall side has room for one answer, so between two walls only "Right" is expected.
struct Touch {
    const char* name;
    bool floor, wall_left, wall_right;
    const char* on_floor;
    const char* wall_side;
};

class WalkerProbe : public WalkerLoopsTest, public testing::WithParamInterface<Touch> {};

TEST_P(WalkerProbe, TellsTheFloorAndTheWallsItTouches)
{
    const Touch& c = GetParam();
    W* walker = walker_at(400, 300);
    const Box box = probe_box(walker);
    // The floor juts out 20 pixels on both sides, while the walls are just as high as the box and
    // end where a floor would begin. A wall alone must therefore leave the floor answer at "No".
    if (c.floor)
        wall({box.left - 20, box.bottom(), box.width + 40, 10});
    if (c.wall_left)
        wall({box.left - 10, box.top, 10, box.height});
    if (c.wall_right)
        wall({box.right(), box.top, 10, box.height});
    // Direction 1 and frame 5 both differ from the probe's pose, so a probe that failed to put
    // either back would be noticed.
    walker->set_direction(1);
    walker->force_frame(5);
    probe(walker);
    EXPECT_EQ(string_of(walker, W::on_floor), c.on_floor);
    EXPECT_EQ(string_of(walker, W::wall_side), c.wall_side);
    EXPECT_EQ(walker->x, 400);
    EXPECT_EQ(walker->y, 300);
    EXPECT_EQ(walker->get_direction(), 1);
    EXPECT_EQ(walker->current_frame_index(), 5) << "pose 8 has one frame, the walker keeps its own";
    EXPECT_EQ(walker->forced_frame, -1) << "the frame it had, no longer forced";
}

INSTANTIATE_TEST_SUITE_P(Surroundings, WalkerProbe,
                         testing::Values(Touch{"FreeSpace", false, false, false, "No", "No"},
                                         Touch{"OnTheFloor", true, false, false, "Yes", "No"},
                                         Touch{"WallOnTheLeft", false, true, false, "No", "Left"},
                                         Touch{"WallOnTheRight", false, false, true, "No", "Right"},
                                         Touch{"BetweenTwoWallsOnTheFloor", true, true, true, "Yes", "Right"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Loads the same group under six seeds, so the ranges are checked against several draws and not
// just one.
class SeededConfiguration : public WalkerConfiguration, public testing::WithParamInterface<std::uint32_t> {
protected:
    SeededConfiguration()
    {
        group = "Beetle";
        items = {{"Gravity", "4"}, {"Fall Limit", "800"}, {"Walk Speed", "50"}, {"Jump Strength", "300"},
                 {"Minimum Scale", "0.5"}, {"Direction Change Interval", "10,20"}, {"Stop Interval", "30,40"},
                 {"Walk Interval", "50,60"}, {"Jump Interval", "3,4"}};
        // GoogleTest sets the parameter before it constructs the test, so it can be read here,
        // ahead of SetUp.
        seed = GetParam();
    }
};

TEST_P(SeededConfiguration, ConfiguresAWalkerFromItsGroup)
{
    const auto v = [this](int index) { return value_of(walker, index); };
    EXPECT_EQ(v(W::gravity), 4);
    EXPECT_EQ(v(W::fall_limit), 800);
    EXPECT_EQ(v(W::walk_speed), 50);
    EXPECT_EQ(v(W::jump_strength), 300);
    EXPECT_GE(walker->x_scale, 0.5);
    EXPECT_LE(walker->x_scale, 1.0);
    // One draw serves both axes, so a smaller walker keeps its proportions.
    EXPECT_EQ(walker->y_scale, walker->x_scale);
    EXPECT_EQ(v(W::turn_interval_min), 10);
    EXPECT_EQ(v(W::turn_interval_max), 20);
    EXPECT_THAT(v(W::turn_countdown), testing::AllOf(testing::Ge(10), testing::Le(20)));
    EXPECT_THAT(v(W::stop_countdown), testing::AllOf(testing::Ge(30), testing::Le(40)));
    EXPECT_THAT(v(W::walk_countdown), testing::AllOf(testing::Ge(50), testing::Le(60)));
    // Unlike the other countdowns this one may fall below its lower bound: "3,4" draws from 1 to
    // 4.
    EXPECT_THAT(v(W::jump_countdown), testing::AllOf(testing::Ge(1), testing::Le(4)));
    EXPECT_THAT(v(W::facing), testing::AnyOf(-1.0, 1.0));
    // A walker that has set off moves the way it faces, at 50 or -50.
    EXPECT_THAT(v(W::speed_x), testing::AnyOf(0.0, 50 * v(W::facing))) << "set off at once, or not yet";
}

INSTANTIATE_TEST_SUITE_P(Seeds, SeededConfiguration, testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

// A case lists only the values it is about; others the walker holds go unchecked.
struct Group {
    const char* name;
    std::map<std::string, std::string> items;
    std::vector<std::pair<int, double>> values;
};

class WalkerGroups : public WalkerConfiguration, public testing::WithParamInterface<Group> {
protected:
    WalkerGroups()
    {
        items = GetParam().items;
        // Only a case with items gets a group of its own. The empty one keeps the default name,
        // which is never written, and so tests the missing group.
        if (!items.empty())
            group = "Case";
    }
};

TEST_P(WalkerGroups, ReadsWhatItsGroupHolds)
{
    // A failure names the value by letter, index 0 as A and 1 as B.
    for (auto [index, expected] : GetParam().values)
        EXPECT_EQ(value_of(walker, index), expected) << "value " << char('A' + index);
}

// Bounds such as "5,5" leave a single possible draw. In "3,0" the 3 is stored but does not raise
// the draw, which gives 1. An interval that is missing leaves its countdown at -1, and without a
// walk countdown a walk speed of 50 does not set the walker moving.
INSTANTIATE_TEST_SUITE_P(
    Items, WalkerGroups,
    testing::Values(
        Group{"MissingGroupGivesTheDefaults",
              {},
              {{W::gravity, 0}, {W::fall_limit, 65535}, {W::walk_speed, 0}, {W::jump_strength, 0},
               {W::turn_countdown, -1}, {W::stop_countdown, -1}, {W::walk_countdown, -1}, {W::jump_countdown, -1},
               {W::speed_x, 0}}},
        Group{"AJumpDrawsFromItsGreaterBoundOnly", {{"Jump Interval", "3,0"}}, {{W::jump_countdown, 1}, {W::jump_interval_min, 3}}},
        Group{"WithoutAWalkIntervalItStands", {{"Walk Speed", "50"}, {"Stop Interval", "5,5"}},
              {{W::walk_countdown, -1}, {W::speed_x, 0}, {W::stop_countdown, 5}}},
        Group{"AMissingElementReadsZero", {{"Direction Change Interval", "7"}},
              {{W::turn_interval_min, 7}, {W::turn_interval_max, 0}}},
        Group{"AnElementThatIsNoNumberReadsZero", {{"Stop Interval", "soon,4"}},
              {{W::stop_interval_min, 0}, {W::stop_interval_max, 4}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A walker whose group names no intervals keeps its four countdowns idle at -1: no timer ever
// turns, stops, starts or lifts it.
class PlodderConfiguration : public WalkerConfiguration {
protected:
    PlodderConfiguration()
    {
        group = "Plodder";
        // Both speeds are given, so a walker that set off or jumped would show it; with speeds of
        // 0 the checks for standing still would prove nothing.
        items = {{"Walk Speed", "50"}, {"Jump Strength", "300"}};
    }
};

TEST_F(PlodderConfiguration, WithoutIntervalKeysItsCountdownsStayIdle)
{
    // Read before play starts, because the load may pick either side.
    const double facing = value_of(walker, W::facing);
    ASSERT_TRUE(play());
    ticks(5);
    for (int countdown : {W::turn_countdown, W::stop_countdown, W::walk_countdown, W::jump_countdown})
        EXPECT_EQ(value_of(walker, countdown), -1) << "value " << char('A' + countdown);
    EXPECT_EQ(value_of(walker, W::facing), facing) << "never turned";
    EXPECT_EQ(value_of(walker, W::speed_x), 0) << "never set off";
    EXPECT_EQ(value_of(walker, W::speed_y), 0) << "never jumped";
}

// Uses the plain fixture, whose group name is not in the file, so no minimum scale is there to
// draw from.
TEST_F(WalkerConfiguration, AMissingGroupLeavesTheScaleWhole)
{
    EXPECT_EQ(walker->x_scale, 1.0);
}

}  // namespace
