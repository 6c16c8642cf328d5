// Robots in in-room play: sensors that see the player and drive their robot's engine and arms,
// the kinds of sensors, line of sight and blinding, the arms firing, and the drawing order and
// death test of a robot.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/objects/instance_ref.h"
#include "tests/game/events/robots/robot_fixture.h"

namespace {

using testing::ElementsAre;
// Each test starts its game, with the robots of its rooms or in a room without robots.
class RobotEvents : public RobotTest {
protected:
    RobotEvents() { start_in_set_up = false; }
};

TEST_F(RobotEvents, ASensorThatSeesThePlayerDrivesItsEngineWhichCarriesTheRobot)
{
    // The player stands 129 pixels to the right of the robot's tile centre (305, 278), 4 above.
    start.x = 434, start.y = 274;
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[Robot]\nRobot ID=5\nX=10\nY=9\nMain Sensor Type=Radius\nMain Sensor Value A=300\n"
        "Sub Sensor Type=Null Sensor\nSub Sensor Value A=2\n"
        "Engine Type=8-Direction\nEngine Value A=2\nArms Type=Null Arms\n"));
    // The room load's last pass runs the first tick of play.
    ASSERT_NO_FATAL_FAILURE(finish_load());
    RadiusSensor_28* sensor = all<RadiusSensor_28>().at(0);
    Obj8DirectionEngine_29* engine = all<Obj8DirectionEngine_29>().at(0);
    EXPECT_EQ(value_of(sensor, RadiusSensor_28::signal), 1);
    EXPECT_EQ(value_of(engine, Obj8DirectionEngine_29::signal), 1);
    EXPECT_EQ(value_of(engine, Obj8DirectionEngine_29::step_x), 2);  // speed level 2: two pixels, only across
    EXPECT_EQ(value_of(engine, Obj8DirectionEngine_29::step_y), 0);
    EXPECT_EQ(engine->x, 307);
    for (FrameObject* carried :
         {static_cast<FrameObject*>(sensor), static_cast<FrameObject*>(all<NullSensor_37>().at(0)),
          static_cast<FrameObject*>(all<NullArms_38>().at(0))})
        EXPECT_EQ(carried->x, 307);
    EXPECT_EQ(value_of(all<NullSensor_37>().at(0), NullSensor_37::signal), 0);  // setting A 2: never on
    EXPECT_NEAR(sensor->get_shader_parameter("fHue"), 0.1, 1e-9);
    EXPECT_EQ(string_of(sensor, RadiusSensor_28::announced), "No");
    EXPECT_THAT(sounds(), ElementsAre("Main Sensor On"));
    ASSERT_EQ(all<GlowSmokeEffect_55>().size(), 1u);  // the flash follows the sensor
    EXPECT_EQ(value_of(all<GlowSmokeEffect_55>()[0], GlowSmokeEffect_55::followed_sensor),
              make_instance_ref(sensor).to_number());

    robot_events();
    EXPECT_EQ(engine->x, 309);
    EXPECT_TRUE(sounds().empty());  // still on: no second sound, no second flash
    EXPECT_EQ(all<GlowSmokeEffect_55>().size(), 1u);

    player->set_position(1000, 300);  // out of the radius after the lag
    for (int i = 0; i < 40 && value_of(sensor, RadiusSensor_28::signal) == 1; ++i)
        robot_events();
    EXPECT_EQ(value_of(sensor, RadiusSensor_28::signal), 0);
    EXPECT_EQ(string_of(sensor, RadiusSensor_28::announced), "Yes");
    EXPECT_THAT(sounds(), ElementsAre("Main Sensor Off"));
}

TEST_F(RobotEvents, EachKindOfSensorDecidesWhetherItSeesThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    struct Case {
        const char* name;
        FrameObject* sensor;
        double on;
    };
    auto with = &RobotTest::set_values;
    // The player stands at (465, 300).
    auto* radius_near = place<RadiusSensor_28>(100, 100);
    auto* radius_far = place<RadiusSensor_28>(100, 100);
    for (FrameObject* sensor : {radius_near, radius_far})
        with(sensor,
             {{RadiusSensor_28::offset_x, 3},
              {RadiusSensor_28::offset_y, 4},
              {RadiusSensor_28::lag, 100},
              {RadiusSensor_28::last_x, 100},
              {RadiusSensor_28::last_y, 100}});
    const Case cases[] = {
        {"null, setting 1", with(place<NullSensor_37>(0, 0), {{NullSensor_37::always_on, 1}}), 1},
        {"null, setting 2", with(place<NullSensor_37>(0, 0), {{NullSensor_37::always_on, 2}}), 0},
        {"radius, offset 5 not below 5", with(radius_far, {{RadiusSensor_28::radius, 5}}), 0},
        {"radius, offset 5 below 5.5", with(radius_near, {{RadiusSensor_28::radius, 5.5}}), 1},
        {"star, 15 below the row", with(place<StarSensor_36>(300, 315), {{StarSensor_36::straight_lines, 1}}), 1},
        {"star, 16 below the row", with(place<StarSensor_36>(300, 316), {{StarSensor_36::straight_lines, 1}}), 0},
        {"star, on a diagonal", with(place<StarSensor_36>(425, 335), {{StarSensor_36::diagonal_lines, 1}}), 1},
        {"star, diagonal switched off", with(place<StarSensor_36>(425, 335), {{StarSensor_36::straight_lines, 1}}), 0},
        {"fixed angle", place<FixedAngleSensor_90>(0, 0), 1},
        {"sync, inverted, no music", with(place<SyncSensor_208>(0, 0), {{SyncSensor_208::inverted, 1}}), 1},
    };
    robot_events();
    for (const Case& c : cases)
        EXPECT_EQ(value_of(c.sensor, RobotPart::signal), c.on) << c.name;
    EXPECT_EQ(cases[0].sensor->get_direction(), 1);
    EXPECT_EQ(value_of(cases[6].sensor, StarSensor_36::offset_x), 40);  // (40, -35) put onto the diagonal
    EXPECT_EQ(value_of(cases[6].sensor, StarSensor_36::offset_y), -40);
}

TEST_F(RobotEvents, AFlipFlopSensorIsOnForItsShareOfEveryPeriod)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* sensor = place<FlipFlopSensor_81>(0, 0);
    set_value(sensor, FlipFlopSensor_81::period, 60);
    set_value(sensor, FlipFlopSensor_81::on_share, 50);
    int on = 0;
    for (int i = 0; i < 60; ++i) {
        robot_events();
        on += value_of(sensor, FlipFlopSensor_81::signal) == 1;
        EXPECT_EQ(sensor->get_direction(), value_of(sensor, FlipFlopSensor_81::signal));
    }
    EXPECT_EQ(on, 31);
}

TEST_F(RobotEvents, AWallInTheLineOfSightSwitchesTheSensorAndItsEngineOff)
{
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nMain Sensor Value A=1\n"
        "Main Sensor Line of Sight=1\nEngine Type=Null Engine\nArms Type=Null Arms\n"));
    ASSERT_NO_FATAL_FAILURE(finish_load());
    robot_events();
    EXPECT_EQ(value_of(all<NullSensor_37>()[0], NullSensor_37::signal), 1);
    wall(159, 224, 10, 100);  // just in front of the sensor at (145, 278)
    robot_events();
    EXPECT_EQ(value_of(all<NullSensor_37>()[0], NullSensor_37::signal), 0);
    EXPECT_EQ(value_of(all<NullEngine_39>()[0], NullEngine_39::signal), 0);
    EXPECT_EQ(value_of(all<NullEngine_39>()[0], NullEngine_39::offset_x), 465 - 145);  // the offset still passes
}

TEST_F(RobotEvents, AFadedCharacterBlindsEveryRobot)
{
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nMain Sensor Value A=1\n"
        "Sub Sensor Type=Null Sensor\nSub Sensor Value A=1\nEngine Type=Null Engine\nArms Type=Magnet\n"));
    ASSERT_NO_FATAL_FAILURE(finish_load());
    player->blend_color.set_inverted_alpha(31);
    robot_events();
    EXPECT_EQ(value_of(all<MagnetArms_68>()[0], MagnetArms_68::signal), 1);
    EXPECT_EQ(all<MagnetArms_68>()[0]->get_direction(), 1);
    player->blend_color.set_inverted_alpha(32);
    robot_events();
    for (const int* family : std::initializer_list<const int*>{qualifier_sensors, qualifier_engines, qualifier_arms})
        for (FrameObject* object : frame().qualifier_instances(family))
            EXPECT_EQ(value_of(object, RobotPart::signal), 0) << object->name;
}

TEST_F(RobotEvents, EachKindOfEngineTurnsItsSensorsStateIntoAVelocity)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    struct Case {
        const char* name;
        FrameObject* engine;
        double i, j;
    };
    const Case cases[] = {
        {"360, towards the player",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{Obj360DegreeEngine_40::signal, 1},
                     {Obj360DegreeEngine_40::offset_x, 300},
                     {Obj360DegreeEngine_40::offset_y, 400},
                     {Obj360DegreeEngine_40::speed, 500}}),
         300, 400},
        {"360, within 16 pixels",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{Obj360DegreeEngine_40::signal, 1},
                     {Obj360DegreeEngine_40::offset_x, 10},
                     {Obj360DegreeEngine_40::offset_y, -15},
                     {Obj360DegreeEngine_40::speed, 500}}),
         0, 0},
        {"360, sensor off",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{Obj360DegreeEngine_40::signal, 0},
                     {Obj360DegreeEngine_40::offset_x, 300},
                     {Obj360DegreeEngine_40::speed, 500},
                     {Obj360DegreeEngine_40::velocity_x, 7}}),
         0, 0},
        {"back and forth, moving",
         set_values(place<BackAndFourthEngine_87>(200, 100),
                    {{BackAndFourthEngine_87::signal, 1},
                     {BackAndFourthEngine_87::patrol_angle, 90},
                     {BackAndFourthEngine_87::speed, 100}}),
         0, 100},
        {"back and forth, blocked",
         set_values(place<BackAndFourthEngine_87>(300, 100),
                    {{BackAndFourthEngine_87::signal, 1},
                     {BackAndFourthEngine_87::patrol_angle, 90},
                     {BackAndFourthEngine_87::speed, 100},
                     {BackAndFourthEngine_87::blocked, 1}}),
         0, -100},
        {"back and forth, still while C",
         set_values(place<BackAndFourthEngine_87>(400, 100),
                    {{BackAndFourthEngine_87::signal, 1},
                     {BackAndFourthEngine_87::speed, 100},
                     {BackAndFourthEngine_87::idle_signal, 1}}),
         0, 0},
        {"hopper, jumping",
         set_values(place<HopperEngine_102>(500, 100),
                    {{HopperEngine_102::signal, 1},
                     {HopperEngine_102::offset_x, -5},
                     {HopperEngine_102::jump_speed, 500},
                     {HopperEngine_102::hop_speed, 150},
                     {HopperEngine_102::hop_wait, 0}}),
         -150, -500},
        {"hopper, waiting",
         set_values(
             place<HopperEngine_102>(600, 100),
             {{HopperEngine_102::signal, 1}, {HopperEngine_102::jump_speed, 500}, {HopperEngine_102::hop_speed, 150}}),
         0, 30},
    };
    robot_events();
    for (const Case& c : cases) {
        EXPECT_NEAR(value_of(c.engine, Moveable::velocity_x), c.i, 1e-9) << c.name;
        EXPECT_NEAR(value_of(c.engine, Moveable::velocity_y), c.j, 1e-9) << c.name;
    }
    EXPECT_EQ(value_of(cases[6].engine, HopperEngine_102::hop_wait), 8);
    EXPECT_EQ(as_active(cases[6].engine)->get_animation(), 7);
    EXPECT_EQ(as_active(cases[7].engine)->get_animation(), 0);
    EXPECT_THAT(sounds(), ElementsAre("Hopper"));
}

TEST_F(RobotEvents, OfTwoLoadedPlasmaArmsOneFiresTwoBulletsAtThePlayer)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    std::vector<DoublePlasmaArms_30*> guns = {place<DoublePlasmaArms_30>(300, 300),
                                              place<DoublePlasmaArms_30>(300, 300)};
    for (FrameObject* gun : guns)
        set_values(gun,
                   {{DoublePlasmaArms_30::signal, 1},
                    {DoublePlasmaArms_30::offset_x, 100},
                    {DoublePlasmaArms_30::offset_y, 0},
                    {DoublePlasmaArms_30::reload_ticks, 10},
                    {DoublePlasmaArms_30::bullet_speed, 300}});
    robot_events();
    EXPECT_THAT(sounds(), ElementsAre("Plasma Shoot"));
    const auto bullets = all<PlasmaPulseBullet_33>();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0]->x, 284);
    EXPECT_EQ(bullets[1]->x, 316);
    for (PlasmaPulseBullet_33* bullet : bullets) {
        EXPECT_EQ(bullet->y, 302);
        EXPECT_NEAR(value_of(bullet, PlasmaPulseBullet_33::velocity_x), 300, 1e-9);
        EXPECT_NEAR(value_of(bullet, PlasmaPulseBullet_33::velocity_y), 0, 1e-9);
        EXPECT_GE(bullet->x_scale, 0.75);
    }
    EXPECT_EQ(value_of(guns[0], DoublePlasmaArms_30::reload) + value_of(guns[1], DoublePlasmaArms_30::reload),
              10);  // one of them reloads
    EXPECT_EQ(value_of(guns[0], DoublePlasmaArms_30::firing) + value_of(guns[1], DoublePlasmaArms_30::firing), 0);
    robot_events();
    EXPECT_EQ(all<PlasmaPulseBullet_33>().size(), 4u);  // the other one, still loaded
}

TEST_F(RobotEvents, ALaserBurstFiresAfterItsDelayAndThenEveryEighthTick)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* laser = place<LaserArms_71>(300, 300);
    set_values(laser,
               {{LaserArms_71::signal, 1},
                {LaserArms_71::offset_x, 100},
                {LaserArms_71::offset_y, -100},
                {LaserArms_71::burst_shots, 3},
                {LaserArms_71::burst_delay, 10}});
    std::vector<int> shots;
    for (int tick = 0; tick < 27; ++tick) {
        const std::size_t before = type_instances<LaserBullet_72>(frame()).size();
        robot_events();
        if (type_instances<LaserBullet_72>(frame()).size() > before)
            shots.push_back(tick);
        if (tick == 25) {
            EXPECT_EQ(value_of(laser, LaserArms_71::bursting), 0);
        }
    }
    EXPECT_THAT(shots, ElementsAre(9, 17, 25));
    EXPECT_EQ(value_of(laser, LaserArms_71::bursting), 1);  // the next burst started at tick 26
    auto* beam = type_instances<LaserBullet_72>(frame()).front();
    EXPECT_NEAR(as_active(beam)->get_angle(), 45, 0.31);
}

TEST_F(RobotEvents, ChaosLasersHeatSeekersAndPulsesFireByTheirSettings)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* chaos = place<ChaosLaserArms_82>(300, 300);
    set_values(chaos,
               {{ChaosLaserArms_82::signal, 1},
                {ChaosLaserArms_82::turn_step, 20},
                {ChaosLaserArms_82::beam_angle, 350}});
    auto* seeker = place<HeatSeeker_116>(300, 300);
    set_values(seeker,
               {{HeatSeeker_116::signal, 1}, {HeatSeeker_116::volley_pairs, 2}, {HeatSeeker_116::reload_ticks, 90}});
    auto* pulse = place<PulseArms_113>(300, 300);
    set_values(pulse,
               {{PulseArms_113::signal, 1}, {PulseArms_113::reload_ticks, 50}, {PulseArms_113::bullet_speed, 100}});
    robot_events();
    EXPECT_FLOAT_EQ(value_of(chaos, ChaosLaserArms_82::beam_angle), 10);
    EXPECT_EQ(all<LaserBullet_72>().size(), 1u);
    EXPECT_EQ(all<HeatSeekerBullet_117>().size(), 4u);
    EXPECT_EQ(value_of(seeker, HeatSeeker_116::reload), 90);
    EXPECT_EQ(value_of(seeker, HeatSeeker_116::firing), 0);
    const auto bullets = all<PlasmaPulseBullet_33>();
    ASSERT_EQ(bullets.size(), 16u);
    EXPECT_EQ(bullets[0]->x, 315);  // 16 pixels out at -20 degrees
    EXPECT_EQ(bullets[0]->y, 305);
    EXPECT_NEAR(value_of(bullets[0], PlasmaPulseBullet_33::velocity_x), 93.97, 0.01);
    EXPECT_NEAR(value_of(bullets[0], PlasmaPulseBullet_33::velocity_y), 34.20, 0.01);
    EXPECT_EQ(string_of(bullets[0], PlasmaPulseBullet_33::sound_family), "Pulse");
    EXPECT_THAT(sounds(), ElementsAre("Pulse Shoot", "Heat Seeker Shoot"));
}

// A salvo's count of missile pairs is truncated and fired whole while the room has room for it
// under 500 heat seeker missiles alive; beyond, the salvo fills the room up to them, and the first
// salvo of the game that is cut names the bound, once.
TEST_F(RobotEvents, AHeatSeekersSalvoIsCutOnlyByTheMissilesARoomHolds)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    struct Case {
        double pairs;
        int alive_before;  // missiles in flight when the salvo is fired
        std::size_t missiles_after;
    };
    const Case cases[] = {{2.9, 0, 4},     {-1e300, 0, 0},         {120, 0, 240},  {120, 260, 500},
                          {120, 261, 499}, {2147483648.0, 0, 500}, {1e300, 0, 500}, {1, 499, 499}};
    testing::internal::CaptureStdout();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pairs << " pairs, " << c.alive_before << " missiles before");
        for (int n = 0; n < c.alive_before; ++n)
            set_values(place<HeatSeekerBullet_117>(300, 300),
                       {{HeatSeekerBullet_117::missile_kind, -1}, {HeatSeekerBullet_117::life, 100}});
        auto* seeker = place<HeatSeeker_116>(300, 300);
        set_values(seeker, {{HeatSeeker_116::signal, 1}, {HeatSeeker_116::volley_pairs, c.pairs},
                            {HeatSeeker_116::reload_ticks, 90}});
        robot_events();
        EXPECT_EQ(all<HeatSeekerBullet_117>().size(), c.missiles_after);
        for (FrameObject* missile : all<HeatSeekerBullet_117>())
            missile->destroy();
        seeker->destroy();
    }
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(printed, "A room holds at most 500 heat seeker missiles: its heat seekers fire no more until some are gone\n");
}

// Every projectile of the room counts towards its bound of 1,000 alive, whatever its kind; one
// destroyed in the tick does not. Beyond the bound a bullet is not made and a salvo is cut to the
// missile pairs that fit; the bound is named once, the first time it is reached.
TEST_F(RobotEvents, TheRoomsProjectilesOfEveryKindCountTogetherTowardsItsBound)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    // A thousand shots of every kind but the plasma's, which live on through the tick; five of them
    // are destroyed in it.
    const std::function<FrameObject*()> kinds[] = {
        [this] { return place<GhostBullet_103>(300, 300); },
        [this] { return place<LaserBullet_72>(300, 300); },
        [this] { return set_values(place<ElectricBullet_89>(300, 300), {{ElectricBullet_89::life, 100}}); },
        [this] { return place<DropAndShapeShifterBullet_98>(300, 300); },
        [this] {
            return set_values(place<HeatSeekerBullet_117>(300, 300),
                              {{HeatSeekerBullet_117::missile_kind, -1}, {HeatSeekerBullet_117::life, 100}});
        },
        [this] { return place<LAZA_254>(300, 300); },
    };
    std::vector<FrameObject*> shots;
    for (int n = 0; n < 1000; ++n)
        shots.push_back(kinds[n % std::size(kinds)]());
    for (int n = 0; n < 5; ++n)
        shots[n]->destroy();
    set_values(place<DoublePlasmaArms_30>(300, 100), {{DoublePlasmaArms_30::signal, 1}});
    set_values(place<PulseArms_113>(300, 100), {{PulseArms_113::signal, 1}});
    auto* seeker = place<HeatSeeker_116>(300, 100);
    set_values(seeker,
               {{HeatSeeker_116::signal, 1}, {HeatSeeker_116::volley_pairs, 2}, {HeatSeeker_116::reload_ticks, 90}});
    testing::internal::CaptureStdout();
    robot_events();
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_EQ(all<PlasmaPulseBullet_33>().size(), 5u) << "the twin bullets, then 3 of the pulse's 16";
    EXPECT_EQ(all<HeatSeekerBullet_117>().size(), 165u) << "none of the salvo";
    EXPECT_EQ(value_of(seeker, HeatSeeker_116::reload), 90) << "the heat seeker fired, and reloads";
    EXPECT_EQ(printed,
              "A room holds at most 1000 projectiles: its robots and creatures fire no more until some are gone\n");
}

TEST_F(RobotEvents, ElectricArmsSparkOnEveryThirdTick)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* arms = place<ElectricArms_88>(300, 300);
    set_value(arms, ElectricArms_88::signal, 1);
    for (double tick : {299.0, 300.0}) {
        set_room_tick(tick);
        robot_events();
    }
    ASSERT_EQ(all<ElectricBullet_89>().size(), 1u);
    const auto impulses = type_instances<ElectricalImpulse_95>(frame());
    ASSERT_EQ(impulses.size(), 1u);
    EXPECT_EQ(value_of(impulses[0], ElectricalImpulse_95::charge), 300);
    EXPECT_EQ(impulses[0]->x, 276);
}

TEST_F(RobotEvents, TheRobotsPartsAreDrawnNextToTheReferenceInAFixedOrder)
{
    ASSERT_NO_FATAL_FAILURE(build_robots(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nSub Sensor Type=Star\n"
        "Engine Type=Null Engine\nArms Type=Laser\n"));
    ASSERT_TRUE(load_through(group_room_layering));
    // Each part moves to the back, then directly behind the reference: the main sensor first,
    // so it ends farthest back, and the sub sensor last, right behind the reference.
    FrameObject* reference = &first(RobotLayerReference_59::type_id);
    const SelectionList& layer = *frame().layer_instances(2);
    const int at = reference->index_in_layer();
    ASSERT_GE(at, 4);
    EXPECT_EQ(layer[at - 4], all<NullSensor_37>()[0]);
    EXPECT_EQ(layer[at - 3], all<NullEngine_39>()[0]);
    EXPECT_EQ(layer[at - 2], all<LaserArms_71>()[0]);
    EXPECT_EQ(layer[at - 1], all<StarSensor_36>()[0]);
}

// Whatever touches its engine, a robot dies only of a danger whose cause is on the kill list:
// its parts go, with a burst and a sound, and the danger names its victim. A second such danger
// finds the engine gone; a robot with two engines dies twice. One tick decides for robots standing
// side by side, each touched by its own dangers.
TEST_F(RobotEvents, OnlyADangerWhoseCauseIsOnTheKillListKillsARobot)
{
    enum Kind { laser, ghost, plasma, lava, slime };
    auto make = [this](Kind kind, int x, int y) -> FrameObject* {
        switch (kind) {
        case laser: {
            // A chaos laser's beam from the engine's bottom edge upwards, clear of the robots beside it.
            auto* beam = place<LaserBullet_72>(x + 8, y + 12);
            beam->set_animation(13);
            beam->set_angle(90);
            return beam;
        }
        case ghost: return place<GhostBullet_103>(x, y);
        case plasma: return place<PlasmaPulseBullet_33>(x, y);
        case lava: return place<Lava_64>(x, y);
        case slime: return place<Slime_122>(x, y);
        }
        return nullptr;
    };
    struct Touch {
        Kind kind;
        const char* cause = nullptr;  // null: the type's own
        bool kills = false;           // it names the robot its victim
    };
    struct Case {
        const char* name;
        std::vector<Touch> touches;  // in the order of the danger types, as the walk meets them
        int engines = 1;             // engines of the robot, each touched
        bool with_arms = true;
        int kills = 0;  // bursts and sounds
    };
    const Case cases[] = {
        {"a laser beam and a ghost bullet", {{plasma}, {laser}, {ghost}}},
        {"lava among robot bullets", {{plasma}, {lava, nullptr, true}, {ghost}}, 1, true, 1},
        {"slime", {{slime, nullptr, true}}, 1, true, 1},
        {"lava, then slime", {{lava, nullptr, true}, {slime}}, 1, true, 1},
        {"a ghost bullet whose cause is Lava", {{ghost, "Lava", true}}, 1, true, 1},
        {"lava whose cause was emptied", {{lava, ""}}},
        {"lava, a robot without arms", {{lava}}, 1, false},
        {"two engines of one robot in lava", {{lava, nullptr, true}}, 2, true, 2},
    };
    listened_sounds.push_back("Orb Hit Robot");
    ASSERT_NO_FATAL_FAILURE(play_room());
    struct Placed {
        std::vector<FrameObject*> parts, dangers;
    };
    std::vector<Placed> placed;
    int x = 60;
    double robot = 100;
    for (const Case& c : cases) {
        Placed& p = placed.emplace_back();
        std::vector<FrameObject*> engines;
        for (int n = 0; n < c.engines; ++n)
            engines.push_back(set_values(place<NullEngine_39>(x, 300), {{RobotPart::robot_id, robot}}));
        p.parts = engines;
        p.parts.push_back(set_values(place<NullSensor_37>(x, 330), {{RobotPart::robot_id, robot}}));
        if (c.with_arms)
            p.parts.push_back(set_values(place<NullArms_38>(x, 360), {{RobotPart::robot_id, robot}}));
        for (const Touch& touch : c.touches) {
            FrameObject* danger = make(touch.kind, x, 300);
            if (touch.cause)
                set_string(danger, Danger::cause, touch.cause);
            p.dangers.push_back(danger);
            for (FrameObject* engine : engines)
                ASSERT_TRUE(engine->overlaps(danger)) << c.name;
        }
        x += 110, robot += 1;
    }
    sounds();

    robot_events();
    int kills = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        for (FrameObject* part : placed[i].parts)
            EXPECT_EQ(part->destroying, c.kills > 0) << c.name;
        for (std::size_t d = 0; d < c.touches.size(); ++d)
            EXPECT_EQ(string_of(placed[i].dangers[d], Danger::victim), c.touches[d].kills ? "Robot" : "")
                << c.name << ", danger " << d;
        kills += c.kills;
    }
    const auto bursts = std::ranges::count_if(all<GlowSmokeEffect_55>(), [](Active* effect) { return effect->animation == 14; });
    EXPECT_EQ(bursts, kills);
    const std::vector<std::string> asked = sounds();
    EXPECT_EQ(std::ranges::count(asked, "Orb Hit Robot"), kills);
}

// A sensor's flash follows the sensor whose identity it keeps, to its action point, also in the
// tick in which the sensor is destroyed; an identity of anything else moves nothing.
TEST_F(RobotEvents, AFlashFollowsTheSensorItNamesAndNothingElse)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* sensor = place<NullSensor_37>(200, 200);
    auto* engine = place<NullEngine_39>(400, 200);
    auto flash_naming = [this](double identity) {
        auto* flash = place<GlowSmokeEffect_55>(50, 50);
        set_value(flash, GlowSmokeEffect_55::followed_sensor, identity);
        return flash;
    };
    auto* follower = flash_naming(make_instance_ref(sensor).to_number());
    const std::vector<Active*> strays = {flash_naming(make_instance_ref(engine).to_number()),
                                         flash_naming(make_instance_ref(sensor).to_number() + 0.5), flash_naming(0)};
    auto track_all = [&] {
        frame().foreach_track_sensor(follower);
        for (Active* stray : strays)
            frame().foreach_track_sensor(stray);
    };
    sensor->set_position(250, 210);
    track_all();
    EXPECT_EQ(follower->x, sensor->action_x());
    EXPECT_EQ(follower->y, sensor->action_y());
    for (Active* stray : strays)
        EXPECT_EQ(std::pair(stray->x, stray->y), std::pair(50, 50));

    sensor->set_position(300, 220);
    sensor->destroy();
    track_all();
    EXPECT_EQ(follower->x, sensor->action_x());  // destroyed, it is still there until the tick ends
    const int x = follower->x, y = follower->y;
    game->pass();
    track_all();
    EXPECT_EQ(std::pair(follower->x, follower->y), std::pair(x, y));
}

// A kill list of the world's own decides as the default one does: one that names Energy lets a
// laser beam kill a robot.
TEST_F(RobotEvents, AKillListThatNamesEnergyLetsALaserBeamKillARobot)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    FrameObject* engine = set_values(place<NullEngine_39>(300, 300), {{RobotPart::robot_id, 3}});
    set_values(place<NullSensor_37>(300, 300), {{RobotPart::robot_id, 3}});
    set_values(place<NullArms_38>(300, 300), {{RobotPart::robot_id, 3}});
    auto* beam = place<LaserBullet_72>(290, 308);  // a chaos laser's beam across the engine
    beam->set_animation(13);
    ASSERT_TRUE(engine->overlaps(beam));
    robot_events();
    EXPECT_FALSE(engine->destroying);
    set_string(&first(RobotSettings_83::type_id), RobotSettings_83::robot_killers, "|Energy|");
    robot_events();
    EXPECT_TRUE(engine->destroying);
    EXPECT_EQ(string_of(beam, Danger::victim), "Robot");
}

TEST_F(RobotEvents, AnEngineTouchingADangerIsTestedAgainstEveryDangerThatKillsRobots)
{
    ASSERT_NO_FATAL_FAILURE(play_room());
    auto* doomed = place<NullEngine_39>(300, 300);
    auto* safe = place<NullEngine_39>(700, 100);
    auto* lava = place<Lava_64>(300, 300);
    auto* far_bullet = place<PlasmaPulseBullet_33>(100, 450);
    robot_events();
    EXPECT_EQ(frame().foreach_object(loop_robot_death_check_engine), doomed);
    EXPECT_EQ(frame().foreach_object(loop_robot_death_check_danger), lava);  // the last danger that kills robots
    (void)safe;
    (void)far_bullet;
}

}  // namespace
