// Robots in in-room play: sensors that see the player and drive their robot's engine and arms,
// the kinds of sensors, line of sight and blinding, the arms firing, and the drawing order and
// death test of a robot.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/objects/instance_ref.h"
#include "tests/game/events/robots/robot_fixture.h"

namespace {

using testing::ElementsAre;
using RobotEvents = RobotTest;

TEST_F(RobotEvents, ASensorThatSeesThePlayerDrivesItsEngineWhichCarriesTheRobot)
{
    // The player lies 129 pixels to the right of the robot's tile centre (336, 304), 4 above.
    assemble(
        "[Robot]\nRobot ID=5\nX=10\nY=9\nMain Sensor Type=Radius\nMain Sensor Value A=300\n"
        "Sub Sensor Type=Null Sensor\nSub Sensor Value A=2\n"
        "Engine Type=8-Direction\nEngine Value A=2\nArms Type=Null Arms\n");
    robot_events();
    RadiusSensor_28* sensor = all<RadiusSensor_28>().at(0);
    Obj8DirectionEngine_29* engine = all<Obj8DirectionEngine_29>().at(0);
    EXPECT_EQ(value_of(sensor, value_B), 1);
    EXPECT_EQ(value_of(engine, value_B), 1);
    EXPECT_EQ(value_of(engine, value_I), 2);  // speed level 2: two pixels, only across
    EXPECT_EQ(value_of(engine, value_J), 0);
    EXPECT_EQ(engine->x, 338);
    for (FrameObject* carried :
         {static_cast<FrameObject*>(sensor), static_cast<FrameObject*>(all<NullSensor_37>().at(0)),
          static_cast<FrameObject*>(all<NullArms_38>().at(0))})
        EXPECT_EQ(carried->x, 338);
    EXPECT_EQ(value_of(all<NullSensor_37>().at(0), value_B), 0);  // setting A 2: never on
    EXPECT_NEAR(sensor->get_shader_parameter("fHue"), 0.1, 1e-9);
    EXPECT_EQ(string_of(sensor, 0), "No");
    EXPECT_THAT(sounds(), ElementsAre("Main Sensor On"));
    ASSERT_EQ(all<GlowSmokeEffect_55>().size(), 1u);  // the flash follows the sensor
    EXPECT_EQ(value_of(all<GlowSmokeEffect_55>()[0], value_F), make_instance_ref(sensor).to_number());

    robot_events();
    EXPECT_EQ(engine->x, 340);
    EXPECT_TRUE(sounds().empty());  // still on: no second sound, no second flash
    EXPECT_EQ(all<GlowSmokeEffect_55>().size(), 1u);

    player->set_position(1000, 300);  // out of the radius after the lag
    for (int i = 0; i < 40 && value_of(sensor, value_B) == 1; ++i)
        robot_events();
    EXPECT_EQ(value_of(sensor, value_B), 0);
    EXPECT_EQ(string_of(sensor, 0), "Yes");
    EXPECT_THAT(sounds(), ElementsAre("Main Sensor Off"));
}

TEST_F(RobotEvents, EachKindOfSensorDecidesWhetherItSeesThePlayer)
{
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
        with(sensor, {{value_C, 3}, {value_D, 4}, {value_H, 100}, {value_K, 100}, {value_L, 100}});
    const Case cases[] = {
        {"null, setting 1", with(place<NullSensor_37>(0, 0), {{value_G, 1}}), 1},
        {"null, setting 2", with(place<NullSensor_37>(0, 0), {{value_G, 2}}), 0},
        {"radius, offset 5 not below 5", with(radius_far, {{value_G, 5}}), 0},
        {"radius, offset 5 below 5.5", with(radius_near, {{value_G, 5.5}}), 1},
        {"star, 15 below the row", with(place<StarSensor_36>(300, 315), {{value_G, 1}}), 1},
        {"star, 16 below the row", with(place<StarSensor_36>(300, 316), {{value_G, 1}}), 0},
        {"star, on a diagonal", with(place<StarSensor_36>(425, 335), {{value_H, 1}}), 1},
        {"star, diagonal switched off", with(place<StarSensor_36>(425, 335), {{value_G, 1}}), 0},
        {"fixed angle", place<FixedAngleSensor_90>(0, 0), 1},
        {"sync, inverted, no music", with(place<SyncSensor_208>(0, 0), {{value_H, 1}}), 1},
    };
    robot_events();
    for (const Case& c : cases)
        EXPECT_EQ(value_of(c.sensor, value_B), c.on) << c.name;
    EXPECT_EQ(cases[0].sensor->get_direction(), 1);
    EXPECT_EQ(value_of(cases[6].sensor, value_C), 40);  // (40, -35) put onto the diagonal
    EXPECT_EQ(value_of(cases[6].sensor, value_D), -40);
}

TEST_F(RobotEvents, AFlipFlopSensorIsOnForItsShareOfEveryPeriod)
{
    auto* sensor = place<FlipFlopSensor_81>(0, 0);
    set_value(sensor, value_G, 60);
    set_value(sensor, value_H, 50);
    int on = 0;
    for (int i = 0; i < 60; ++i) {
        robot_events();
        on += value_of(sensor, value_B) == 1;
        EXPECT_EQ(sensor->get_direction(), value_of(sensor, value_B));
    }
    EXPECT_EQ(on, 31);
}

TEST_F(RobotEvents, AWallInTheLineOfSightSwitchesTheSensorAndItsEngineOff)
{
    assemble(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nMain Sensor Value A=1\n"
        "Main Sensor Line of Sight=1\nEngine Type=Null Engine\nArms Type=Null Arms\n");
    robot_events();
    EXPECT_EQ(value_of(all<NullSensor_37>()[0], value_B), 1);
    wall(190, 250, 10, 100);  // just in front of the sensor at (176, 304)
    robot_events();
    EXPECT_EQ(value_of(all<NullSensor_37>()[0], value_B), 0);
    EXPECT_EQ(value_of(all<NullEngine_39>()[0], value_B), 0);
    EXPECT_EQ(value_of(all<NullEngine_39>()[0], value_C), 465 - 176);  // the offset still passes
}

TEST_F(RobotEvents, AFadedCharacterBlindsEveryRobot)
{
    assemble(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nMain Sensor Value A=1\n"
        "Sub Sensor Type=Null Sensor\nSub Sensor Value A=1\nEngine Type=Null Engine\nArms Type=Magnet\n");
    player->blend_color.set_inverted_alpha(31);
    robot_events();
    EXPECT_EQ(value_of(all<MagnetArms_68>()[0], value_B), 1);
    EXPECT_EQ(all<MagnetArms_68>()[0]->get_direction(), 1);
    player->blend_color.set_inverted_alpha(32);
    robot_events();
    for (const int* family : std::initializer_list<const int*>{qualifier_sensors, qualifier_engines, qualifier_arms})
        for (FrameObject* object : frame().qualifier_instances(family))
            EXPECT_EQ(value_of(object, value_B), 0) << object->name;
}

TEST_F(RobotEvents, EachKindOfEngineTurnsItsSensorsStateIntoAVelocity)
{
    struct Case {
        const char* name;
        FrameObject* engine;
        double i, j;
    };
    const Case cases[] = {
        {"360, towards the player",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{value_B, 1}, {value_C, 300}, {value_D, 400}, {value_F, 500}}),
         300, 400},
        {"360, within 16 pixels",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{value_B, 1}, {value_C, 10}, {value_D, -15}, {value_F, 500}}),
         0, 0},
        {"360, sensor off",
         set_values(place<Obj360DegreeEngine_40>(100, 100),
                    {{value_B, 0}, {value_C, 300}, {value_F, 500}, {value_I, 7}}),
         0, 0},
        {"back and forth, moving",
         set_values(place<BackAndFourthEngine_87>(200, 100), {{value_B, 1}, {value_F, 90}, {value_G, 100}}), 0, 100},
        {"back and forth, blocked",
         set_values(place<BackAndFourthEngine_87>(300, 100),
                    {{value_B, 1}, {value_F, 90}, {value_G, 100}, {value_N, 1}}),
         0, -100},
        {"back and forth, still while C",
         set_values(place<BackAndFourthEngine_87>(400, 100), {{value_B, 1}, {value_G, 100}, {value_H, 1}}), 0, 0},
        {"hopper, jumping",
         set_values(place<HopperEngine_102>(500, 100),
                    {{value_B, 1}, {value_C, -5}, {value_F, 500}, {value_G, 150}, {value_Q, 0}}),
         -150, -500},
        {"hopper, waiting",
         set_values(place<HopperEngine_102>(600, 100), {{value_B, 1}, {value_F, 500}, {value_G, 150}}), 0, 30},
    };
    robot_events();
    for (const Case& c : cases) {
        EXPECT_NEAR(value_of(c.engine, value_I), c.i, 1e-9) << c.name;
        EXPECT_NEAR(value_of(c.engine, value_J), c.j, 1e-9) << c.name;
    }
    EXPECT_EQ(value_of(cases[6].engine, value_Q), 8);
    EXPECT_EQ(as_active(cases[6].engine)->get_animation(), 7);
    EXPECT_EQ(as_active(cases[7].engine)->get_animation(), 0);
    EXPECT_THAT(sounds(), ElementsAre("Hopper"));
}

TEST_F(RobotEvents, OfTwoLoadedPlasmaArmsOneFiresTwoBulletsAtThePlayer)
{
    std::vector<DoublePlasmaArms_30*> guns = {place<DoublePlasmaArms_30>(300, 300),
                                              place<DoublePlasmaArms_30>(300, 300)};
    for (FrameObject* gun : guns)
        set_values(gun, {{value_B, 1}, {value_C, 100}, {value_D, 0}, {value_F, 10}, {value_G, 300}});
    robot_events();
    EXPECT_THAT(sounds(), ElementsAre("Plasma Shoot"));
    const auto bullets = all<PlasmaPulseBullet_33>();
    ASSERT_EQ(bullets.size(), 2u);
    EXPECT_EQ(bullets[0]->x, 284);
    EXPECT_EQ(bullets[1]->x, 316);
    for (PlasmaPulseBullet_33* bullet : bullets) {
        EXPECT_EQ(bullet->y, 302);
        EXPECT_NEAR(value_of(bullet, value_I), 300, 1e-9);
        EXPECT_NEAR(value_of(bullet, value_J), 0, 1e-9);
        EXPECT_GE(bullet->x_scale, 0.75);
    }
    EXPECT_EQ(value_of(guns[0], value_I) + value_of(guns[1], value_I), 10);  // one of them reloads
    EXPECT_EQ(value_of(guns[0], value_J) + value_of(guns[1], value_J), 0);
    robot_events();
    EXPECT_EQ(all<PlasmaPulseBullet_33>().size(), 4u);  // the other one, still loaded
}

TEST_F(RobotEvents, ALaserBurstFiresAfterItsDelayAndThenEveryEighthTick)
{
    auto* laser = place<LaserArms_71>(300, 300);
    set_values(laser, {{value_B, 1}, {value_C, 100}, {value_D, -100}, {value_F, 3}, {value_G, 10}});
    std::vector<int> shots;
    for (int tick = 0; tick < 27; ++tick) {
        const std::size_t before = type_instances<LaserBullet_72>(frame()).size();
        robot_events();
        if (type_instances<LaserBullet_72>(frame()).size() > before)
            shots.push_back(tick);
        if (tick == 25)
            EXPECT_EQ(value_of(laser, value_J), 0);
    }
    EXPECT_THAT(shots, ElementsAre(9, 17, 25));
    EXPECT_EQ(value_of(laser, value_J), 1);  // the next burst started at tick 26
    auto* beam = type_instances<LaserBullet_72>(frame()).front();
    EXPECT_NEAR(as_active(beam)->get_angle(), 45, 0.31);
}

TEST_F(RobotEvents, ChaosLasersHeatSeekersAndPulsesFireByTheirSettings)
{
    auto* chaos = place<ChaosLaserArms_82>(300, 300);
    set_values(chaos, {{value_B, 1}, {value_F, 20}, {value_H, 350}});
    auto* seeker = place<HeatSeeker_116>(300, 300);
    set_values(seeker, {{value_B, 1}, {value_F, 2}, {value_G, 90}});
    auto* pulse = place<PulseArms_113>(300, 300);
    set_values(pulse, {{value_B, 1}, {value_F, 50}, {value_G, 100}});
    robot_events();
    EXPECT_FLOAT_EQ(value_of(chaos, value_H), 10);
    EXPECT_EQ(all<LaserBullet_72>().size(), 1u);
    EXPECT_EQ(all<HeatSeekerBullet_117>().size(), 4u);
    EXPECT_EQ(value_of(seeker, value_I), 90);
    EXPECT_EQ(value_of(seeker, value_J), 0);
    const auto bullets = all<PlasmaPulseBullet_33>();
    ASSERT_EQ(bullets.size(), 16u);
    EXPECT_EQ(bullets[0]->x, 315);  // 16 pixels out at -20 degrees
    EXPECT_EQ(bullets[0]->y, 305);
    EXPECT_NEAR(value_of(bullets[0], value_I), 93.97, 0.01);
    EXPECT_NEAR(value_of(bullets[0], value_J), 34.20, 0.01);
    EXPECT_EQ(string_of(bullets[0], 2), "Pulse");
    EXPECT_THAT(sounds(), ElementsAre("Pulse Shoot", "Heat Seeker Shoot"));
}

TEST_F(RobotEvents, ElectricArmsSparkOnEveryThirdTick)
{
    auto* arms = place<ElectricArms_88>(300, 300);
    set_value(arms, value_B, 1);
    for (double tick : {299.0, 300.0}) {
        set_room_tick(tick);
        robot_events();
    }
    ASSERT_EQ(all<ElectricBullet_89>().size(), 1u);
    const auto impulses = type_instances<ElectricalImpulse_95>(frame());
    ASSERT_EQ(impulses.size(), 1u);
    EXPECT_EQ(value_of(impulses[0], value_A), 300);
    EXPECT_EQ(impulses[0]->x, 276);
}

TEST_F(RobotEvents, TheRobotsPartsAreDrawnNextToTheReferenceInAFixedOrder)
{
    assemble(
        "[Robot]\nRobot ID=5\nX=5\nY=9\nMain Sensor Type=Null Sensor\nSub Sensor Type=Star\n"
        "Engine Type=Null Engine\nArms Type=Laser\n");
    frame().group_flags[group_room_loading] = frame().group_flags[group_room_layering] = 1;
    frame().run_foreach_loop(loop_z_order_robot, type_instances<NullEngine_39>(frame()));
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

TEST_F(RobotEvents, AnEngineTouchingADangerIsTestedAgainstEveryDanger)
{
    auto* doomed = place<NullEngine_39>(300, 300);
    auto* safe = place<NullEngine_39>(700, 100);
    auto* lava = place<Lava_64>(300, 300);
    auto* far_bullet = place<PlasmaPulseBullet_33>(100, 450);
    robot_events();
    EXPECT_EQ(frame().foreach_object(loop_robot_death_check_engine), doomed);
    EXPECT_EQ(frame().foreach_object(loop_robot_death_check_danger), lava);  // the last of every danger
    (void)safe;
    (void)far_bullet;
}

}  // namespace
