// Robots built from a room's robot data: which type text makes which part, the values and
// places the parts get, the order of the robots, and the heat seekers' volley.
#include <gmock/gmock.h>

#include "tests/game/events/robots/robot_fixture.h"

namespace {

// Each test starts its game, with the robots of its rooms or in a room without robots.
class RobotAssembly : public RobotTest {
protected:
    // With the start held back from set-up, a test has to call build_robots or play_room before it
    // reads or places objects. The calls stand inside ASSERT_NO_FATAL_FAILURE so that a failed
    // start ends the test there.
    RobotAssembly() { start_in_set_up = false; }
};

// A robot group with the keys given, after the robot id 7 on tile (3, 4).
std::string robot(const std::string& name, const std::string& keys)
{
    // The keys go in as they are, so each one must end with its own newline; otherwise a group
    // appended after them would run into the last value.
    return "[" + name + "]\nRobot ID=7\nX=3\nY=4\n" + keys;
}

// Walks one game through a room per type text and checks the single part found there, or that
// there is none.
TEST_F(RobotAssembly, EachTypeTextMakesItsPartOnItsLayer)
{
    struct Case {
        const char* keys;
        int type_id;  // 0: nothing is made
        int layer;
    };
    // The rows that make nothing are near misses: "Null" without its second word, "radius" in
    // lower case, "Laser Arms" with a word too many. They hold the match to the whole text, case
    // included. The layer is not uniform among the arms: some go on layer 0, others on layer 2
    // like the sensors and engines.
    const Case cases[] = {
        {"Main Sensor Type=Null Sensor\n", NullSensor_37::type_id, 2},
        {"Main Sensor Type=Null\n", 0, 0},
        {"Main Sensor Type=Radius\n", RadiusSensor_28::type_id, 2},
        {"Main Sensor Type=radius\n", 0, 0},
        {"Sub Sensor Type=Star\n", StarSensor_36::type_id, 2},
        {"Sub Sensor Type=Flip Flop\n", FlipFlopSensor_81::type_id, 2},
        {"Main Sensor Type=Fixed Angle\n", FixedAngleSensor_90::type_id, 2},
        {"Main Sensor Type=Sync\n", SyncSensor_208::type_id, 2},
        {"Engine Type=Null Engine\n", NullEngine_39::type_id, 2},
        {"Engine Type=Null\n", 0, 0},
        {"Engine Type=8-Direction\n", Obj8DirectionEngine_29::type_id, 2},
        {"Engine Type=360-Degree\n", Obj360DegreeEngine_40::type_id, 2},
        {"Engine Type=Back and Fourth\n", BackAndFourthEngine_87::type_id, 2},
        {"Engine Type=Hopper\n", HopperEngine_102::type_id, 2},
        {"Arms Type=Null Arms\n", NullArms_38::type_id, 0},
        {"Arms Type=Double Plasma\n", DoublePlasmaArms_30::type_id, 0},
        {"Arms Type=Ghost Cannon\n", GhostCannonArms_104::type_id, 2},
        {"Arms Type=Magnet\n", MagnetArms_68::type_id, 0},
        {"Arms Type=Laser\n", LaserArms_71::type_id, 2},
        {"Arms Type=Laser Arms\n", 0, 0},
        {"Arms Type=Chaos Laser\n", ChaosLaserArms_82::type_id, 2},
        {"Arms Type=Electric\n", ElectricArms_88::type_id, 2},
        {"Arms Type=Pulse\n", PulseArms_113::type_id, 2},
        {"Arms Type=Heat Seeker\n", HeatSeeker_116::type_id, 2},
    };
    // One room per case, side by side; the character walks through them.
    std::vector<std::string> rooms;
    // The rooms must keep the order of the cases, since the second loop pairs them only by moving
    // on one room per case.
    for (const Case& c : cases)
        rooms.push_back(robot("Robot", c.keys));
    ASSERT_NO_FATAL_FAILURE(build_robots(rooms));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The game starts in the first case's room, so the move comes from the second case on.
        // Comparing addresses works because c is a reference into the array; a copy would never
        // equal its first element.
        if (&c != cases) {
            ASSERT_NO_FATAL_FAILURE(next_room());
        }
        const std::vector<FrameObject*> parts = robot_parts();
        if (c.type_id == 0) {
            EXPECT_TRUE(parts.empty());
            continue;
        }
        // Fatal, because the next line reads parts[0].
        ASSERT_EQ(parts.size(), 1u);
        FrameObject* part = parts[0];
        EXPECT_EQ(part->type_id, c.type_id);
        EXPECT_EQ(part->layer_index, c.layer);
        EXPECT_EQ(value_of(part, RobotPart::robot_id), 7);
        // Tiles are 32 pixels wide and the centre is 16 in: 3 x 32 + 16 = 112, and 4 x 32 + 16 =
        // 144 for y.
        EXPECT_EQ(part->x, 112 + tile_grid_x);  // the tile's centre, on the room's grid
        EXPECT_EQ(part->y, 144 + tile_grid_y);
    }
}

// Both robots have laser arms and a hopper, and everything is read after the second is built. A
// setting written to every instance of a type, instead of to the new one, would show as the first
// laser holding 3 rather than 20.
TEST_F(RobotAssembly, APartGetsTheRobotsSettingsAndLeavesEarlierPartsAlone)
{
    // The robots are built in the order of their groups' names.
    ASSERT_NO_FATAL_FAILURE(build_robots(
        robot("First",
              "Arms Type=Laser\nArms Value A=20\nArms Value B=5\nEngine Type=Hopper\n"
              "Engine Value A=900\nEngine Value C=2\n") +
        "[Second]\nRobot ID=8\nX=0.9\nY=-0.9\nArms Type=Laser\nEngine Type=Hopper\nArms Value A=3\n"));
    ASSERT_EQ(all<LaserArms_71>().size(), 2u);
    LaserArms_71* first = all<LaserArms_71>()[0];
    EXPECT_EQ(value_of(first, LaserArms_71::robot_id), 7);
    EXPECT_EQ(value_of(first, LaserArms_71::set_up), 1);
    EXPECT_EQ(value_of(first, LaserArms_71::burst_shots), 20);
    EXPECT_EQ(value_of(first, LaserArms_71::burst_delay), 5);
    // No Arms Value C is given, so the preset must survive the settings that are.
    EXPECT_EQ(value_of(first, LaserArms_71::shot_interval), 8);  // the laser's preset stays
    EXPECT_EQ(string_of(first, 0), "Yes");
    LaserArms_71* second = all<LaserArms_71>()[1];
    EXPECT_EQ(value_of(second, LaserArms_71::robot_id), 8);
    // X=0.9 gives 0.9 x 32 + 16 = 44.8, and Y=-0.9 gives -28.8 + 16 = -12.8. Rounding down would
    // put y at -13, so the negative tile tells the two roundings apart.
    EXPECT_EQ(second->x, 44 + tile_grid_x);   // 44.8 truncated
    EXPECT_EQ(second->y, -12 + tile_grid_y);  // -12.8 truncated toward zero
    HopperEngine_102* hopper = all<HopperEngine_102>()[0];
    EXPECT_EQ(value_of(hopper, HopperEngine_102::jump_speed), 900);
    // The lettered values lie in a row from first_setting, A at 0, so C is at 2.
    EXPECT_EQ(value_of(hopper, Engine::first_setting + 2), 2);  // Engine Value C
    EXPECT_EQ(value_of(hopper, HopperEngine_102::gravity), 30);  // presets stay
    EXPECT_EQ(hopper->frame_index, 5);
    EXPECT_EQ(hopper->forced_frame, -1);
    EXPECT_EQ(hopper->get_shader_parameter("fHue"), 0.0);
}

TEST_F(RobotAssembly, SensorsAreSetUpFromTheMainAndTheSubSensorKeys)
{
    // The player's place has to be set before the game is built, because the sensor takes its
    // first offsets while it is being made.
    start.x = 500, start.y = 100;
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[Robot]\nRobot ID=3\nX=2.3\nY=-1\n"
        "Main Sensor Type=Radius\nMain Sensor Value A=1234567\nMain Sensor Value B=40\nMain Sensor Line of Sight=1\n"
        "Sub Sensor Type=Star\nSub Sensor Value A=1\nSub Sensor Value B=1\n"));
    ASSERT_EQ(all<RadiusSensor_28>().size(), 1u);
    RadiusSensor_28* main = all<RadiusSensor_28>()[0];
    EXPECT_EQ(main->x, 89 + tile_grid_x);
    EXPECT_EQ(main->y, -16 + tile_grid_y);
    EXPECT_EQ(value_of(main, RadiusSensor_28::drives_arms), 0);
    EXPECT_EQ(value_of(main, RadiusSensor_28::set_up), 1);
    // Six significant digits turn 1234567 into 1.23457e+06, which reads back as 1234570.
    EXPECT_EQ(value_of(main, RadiusSensor_28::radius), 1234570);  // passed on as text with six digits
    EXPECT_EQ(value_of(main, RadiusSensor_28::lag), 40);
    EXPECT_EQ(value_of(main, RadiusSensor_28::needs_sight), 1);
    EXPECT_DOUBLE_EQ(value_of(main, RadiusSensor_28::last_x), 89.6);  // the tile's centre, not truncated
    EXPECT_EQ(value_of(main, RadiusSensor_28::last_y), -16);
    // The object stands at the truncated 89 while last_x keeps 89.6, so the offset is 411 and not
    // 410.4.
    EXPECT_EQ(value_of(main, RadiusSensor_28::offset_x), 500 - 89);  // measured from the sensor's place when made
    EXPECT_EQ(value_of(main, RadiusSensor_28::offset_y), 100 + 16);
    EXPECT_EQ(main->get_animation(), 12);
    ASSERT_EQ(all<StarSensor_36>().size(), 1u);
    StarSensor_36* sub = all<StarSensor_36>()[0];
    EXPECT_EQ(value_of(sub, StarSensor_36::drives_arms), 1);
    EXPECT_EQ(sub->get_animation(), 13);
    EXPECT_EQ(sub->get_direction(), 3);  // row, column and diagonals
}

// Group B is written before A, so ids in the order of the text would be 2, 1. General and Null
// Robot also name an engine, so building either of them would add a third id and fail the match.
TEST_F(RobotAssembly, RobotsAreBuiltInGroupNameOrderWithoutTheSkippedGroups)
{
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[General]\nRobot Count=3\nEngine Type=Null Engine\n"
        "[B]\nRobot ID=2\nEngine Type=Null Engine\n"
        "[Null Robot]\nRobot ID=9\nEngine Type=Null Engine\n"
        "[A]\nRobot ID=1\nEngine Type=Null Engine\n"));
    std::vector<double> ids;
    for (NullEngine_39* engine : all<NullEngine_39>())
        ids.push_back(value_of(engine, NullEngine_39::robot_id));
    EXPECT_THAT(ids, testing::ElementsAre(1, 2));
}

TEST_F(RobotAssembly, TheNullSensorsDirectionComesFromItsSettingA)
{
    // All three come out as direction 1: 33 wraps round the 32 directions, and 1.9 loses its
    // fraction.
    const std::vector<std::string> settings = {"1", "33", "1.9"};
    std::vector<std::string> rooms;
    for (const std::string& setting : settings)
        rooms.push_back(robot("Robot", "Main Sensor Type=Null Sensor\nMain Sensor Value A=" + setting + "\n"));
    ASSERT_NO_FATAL_FAILURE(build_robots(rooms));
    for (const std::string& setting : settings) {
        // Compares texts, not positions, so the settings must differ from the first one; a second
        // "1" would skip its move to the next room.
        if (setting != settings.front()) {
            ASSERT_NO_FATAL_FAILURE(next_room());
        }
        // A count of one also shows that the previous room's sensor is gone.
        ASSERT_EQ(all<NullSensor_37>().size(), 1u) << setting;
        EXPECT_EQ(all<NullSensor_37>().back()->get_direction(), 1) << setting;
    }
}

TEST_F(RobotAssembly, AHeatSeekerVolleyStacksPairsAimedAtThePlayersPlace)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* launcher = place<HeatSeeker_116>(100, 100);
    set_value(launcher, HeatSeeker_116::offset_x, 40);
    set_value(launcher, HeatSeeker_116::offset_y, -20);
    set_value(launcher, HeatSeeker_116::missile_kind, 2);
    set_value(launcher, HeatSeeker_116::firing, 1);
    // Runs the loop on its own, three passes of one pair each. A whole robot tick would also start
    // the missiles, which sets their kind to -1 and may move them, and the checks below would no
    // longer see them as fired.
    frame().run_fast_loop(FastLoop::heat_seeker_shot, 3, [this] { frame().loop_heat_seeker_shot(); });
    const auto missiles = all<HeatSeekerBullet_117>();
    ASSERT_EQ(missiles.size(), 6u);
    for (std::size_t i = 0; i < missiles.size(); ++i) {
        // Each pair is made left missile first, 12 pixels to either side of the launcher's 100.
        // The pairs share the same two places.
        EXPECT_EQ(missiles[i]->x, i % 2 == 0 ? 88 : 112);
        EXPECT_EQ(missiles[i]->y, 94);  // the action point, 6 pixels above the hot spot
        // The target is the launcher's place plus its offset to the player: 100 + 40 = 140, and
        // 100 - 20 = 80.
        EXPECT_EQ(value_of(missiles[i], HeatSeekerBullet_117::target_x), 140);
        EXPECT_EQ(value_of(missiles[i], HeatSeekerBullet_117::target_y), 80);
        EXPECT_EQ(value_of(missiles[i], HeatSeekerBullet_117::missile_kind), 2);
    }
    // The launcher is still in the room, so the unchanged count of six comes from the firing value
    // alone.
    set_value(launcher, HeatSeeker_116::firing, 0);
    frame().run_fast_loop(FastLoop::heat_seeker_shot, 1, [this] { frame().loop_heat_seeker_shot(); });
    EXPECT_EQ(all<HeatSeekerBullet_117>().size(), 6u);  // no heat seeker firing
}

}  // namespace
