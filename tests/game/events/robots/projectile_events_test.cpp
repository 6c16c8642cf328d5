// Projectiles and movers in in-room play: sub-pixel movement and walls, bullets bursting on
// walls, laser beams measuring their length, ghost bullets crossing walls, missiles, the
// off-screen cleanup and the electric charge spreading through conductors.
#include <gmock/gmock.h>

#include "tests/game/events/robots/robot_fixture.h"

namespace {

using testing::ElementsAre;
using ProjectileEvents = RobotTest;

TEST_F(ProjectileEvents, MoversCarryTheFractionOfAPixelToTheNextTick)
{
    auto* bullet = place<GhostBullet_103>(300, 300);
    set_value(bullet, value_I, 150);
    set_value(bullet, value_J, -275);
    robot_events();
    EXPECT_EQ(bullet->x, 301);
    EXPECT_EQ(bullet->y, 298);
    EXPECT_DOUBLE_EQ(value_of(bullet, value_K), 0.5);
    EXPECT_DOUBLE_EQ(value_of(bullet, value_L), -0.75);
    robot_events();
    EXPECT_EQ(bullet->x, 303);
    EXPECT_EQ(bullet->y, 295);  // -0.75 - 2.75: three pixels up
}

TEST_F(ProjectileEvents, APlasmaBulletBurstsOnAWallAndIsRemovedFourTicksLater)
{
    wall(303, 250, 20, 100);
    auto* bullet = place<PlasmaPulseBullet_33>(300, 300);
    set_value(bullet, value_I, 500);
    set_value(bullet, value_J, 200);
    robot_events();
    EXPECT_EQ(bullet->x, 302);  // stepped back out of the wall
    EXPECT_EQ(bullet->y, 302);  // the vertical movement still happens
    EXPECT_EQ(value_of(bullet, value_N), 1);
    EXPECT_EQ(value_of(bullet, value_I), 0);
    EXPECT_EQ(value_of(bullet, value_A), 4);
    EXPECT_EQ(bullet->get_animation(), 12);
    EXPECT_EQ(bullet->get_angle(), 0);
    EXPECT_THAT(sounds(), ElementsAre("Plasma Impact"));
    EXPECT_EQ(all<GlowSmokeEffect_55>().size(), 1u);
    for (int tick = 1; tick <= 4; ++tick) {
        EXPECT_FALSE(bullet->destroying) << tick;
        robot_events();
    }
    EXPECT_TRUE(bullet->destroying);
    EXPECT_TRUE(sounds().empty());  // a burst bullet makes no second sound
}

TEST_F(ProjectileEvents, FastBulletsStretchAlongTheirMotion)
{
    struct Case {
        double i, j;
        double x_scale, y_scale, angle;
    };
    const Case cases[] = {
        {400, 0, 1.0, 1.0, 0},
        {0, -1000, 1.4, 0.92, 90},
        {-2000, 0, 2.2, 0.76, 180},
    };
    for (const Case& c : cases) {
        auto* bullet = place<GhostBullet_103>(300, 300);
        set_value(bullet, value_I, c.i);
        set_value(bullet, value_J, c.j);
        frame().robot_bullet_events();
        EXPECT_NEAR(bullet->x_scale, c.x_scale, 1e-6) << c.i << "," << c.j;
        EXPECT_NEAR(bullet->y_scale, c.y_scale, 1e-6);
        EXPECT_NEAR(bullet->get_angle(), c.angle, 1e-4);
        bullet->destroy();
    }
}

TEST_F(ProjectileEvents, AGhostBulletCrossesAWallAtAFifthOfItsSpeed)
{
    wall(303, 250, 5, 100);  // x 303 to 307
    auto* bullet = place<GhostBullet_103>(300, 300);
    set_value(bullet, value_I, 500);
    robot_events();
    EXPECT_EQ(bullet->x, 305);
    EXPECT_EQ(value_of(bullet, value_P), 1);
    EXPECT_EQ(value_of(bullet, value_I), 100);
    robot_events();
    robot_events();
    EXPECT_EQ(value_of(bullet, value_I), 100);
    robot_events();  // out at 308
    EXPECT_EQ(value_of(bullet, value_P), 0);
    EXPECT_EQ(value_of(bullet, value_I), 500);
    EXPECT_EQ(value_of(bullet, value_N), 0);
    EXPECT_EQ(all<GlowSmokeEffect_55>().size(), 4u);  // one bubble per tick it began inside
}

TEST_F(ProjectileEvents, ALaserBeamMeasuresItsLengthAgainstTheWallsOnce)
{
    auto* open = place<LaserBullet_72>(100, 100);
    auto* blocked = place<LaserBullet_72>(100, 300);
    for (LaserBullet_72* beam : {open, blocked}) {  // the beam the laser arms fire
        beam->set_direction(0);
        beam->set_animation(12);
    }
    wall(300, 250, 20, 100);
    robot_events();
    EXPECT_DOUBLE_EQ(value_of(open, value_C), 796.875);
    EXPECT_DOUBLE_EQ(value_of(open, value_E), 1.5625);
    EXPECT_DOUBLE_EQ(open->x_scale, 796.875 / 128);
    const double length = value_of(blocked, value_C);
    EXPECT_GT(length, 190);
    EXPECT_LT(length, 200);
    EXPECT_EQ(value_of(blocked, value_B), 1);
    wall(150, 250, 20, 100);
    robot_events();
    EXPECT_EQ(value_of(blocked, value_C), length);         // never measured again
    EXPECT_EQ(blocked->blend_color.inverted_alpha(), 25);  // fading: 0, 25, 51 ...
}

TEST_F(ProjectileEvents, MissilesStartByKindAndBurstOnWalls)
{
    wall(303, 250, 20, 100);
    auto* missile = place<HeatSeekerBullet_117>(300, 300);
    set_value(missile, value_A, 2);
    set_value(missile, value_C, 300);
    set_value(missile, value_D, 100);
    robot_events();
    EXPECT_EQ(value_of(missile, value_A), -1);
    EXPECT_EQ(value_of(missile, value_H), 95);
    EXPECT_EQ(missile->get_direction(), 2);
    EXPECT_GE(value_of(missile, value_F), 20);
    EXPECT_LE(value_of(missile, value_F), 39);
    EXPECT_FALSE(missile->destroying);
    set_value(missile, value_I, 500);
    set_value(missile, value_J, 0);
    sounds();
    robot_events();
    EXPECT_TRUE(missile->destroying);
    EXPECT_THAT(sounds(), ElementsAre("Heat Seeker Impact"));
}

TEST_F(ProjectileEvents, AMissileTurnsHarderWhenFlyingAwayFromItsTarget)
{
    auto* missile = place<HeatSeekerBullet_117>(300, 300);
    set_values(missile, {{value_A, -1},
                         {value_B, 200},
                         {value_C, 400},
                         {value_D, 300},
                         {value_E, 100},
                         {value_F, 6},
                         {value_G, 0},
                         {value_I, -10}});
    frame().missile_events();
    EXPECT_EQ(value_of(missile, value_I), 8);  // -10 + 6, then + 6 x 200 / 100
    set_value(missile, value_I, 10);
    frame().missile_events();
    EXPECT_EQ(value_of(missile, value_I), 16);
}

TEST_F(ProjectileEvents, OnlyObjectsWhollyOutsideTheScreenAreRemoved)
{
    auto* gone = place<PlasmaPulseBullet_33>(-200, 100);
    auto* edge = place<PlasmaPulseBullet_33>(0, 100);
    auto* walker_gone = place<HeatSeekerBullet_117>(1200, 100);
    robot_events();
    EXPECT_TRUE(gone->destroying);
    EXPECT_FALSE(edge->destroying);
    EXPECT_TRUE(walker_gone->destroying);
}

TEST_F(ProjectileEvents, AConductorTakesEachWaveOnceAndPassesItOnInTheNextTick)
{
    auto* block = place<ConductorBlock_99>(300, 300);
    auto* water = place<WaterObjects_73>(600, 300);  // this kind of water does not conduct
    set_string(block, 2, "Energy");
    auto wave_over = [this](FrameObject* target, double wave) {
        set_value(place<ElectricalImpulse_95>(target->box_edge(0), target->box_edge(1)), value_A, wave);
    };
    wave_over(block, 50);
    wave_over(water, 50);
    robot_events();
    EXPECT_EQ(value_of(block, value_B), 50);
    EXPECT_EQ(value_of(block, value_C), 1);
    EXPECT_EQ(value_of(block, value_D), 19);  // 20, less this tick
    EXPECT_EQ(value_of(block, value_G), 1);
    EXPECT_EQ(string_of(block, 0), "Energy");
    EXPECT_EQ(value_of(water, value_D), 0);

    // It lays its own impulse over its box grown by 2 pixels, which does not charge it again.
    robot_events();
    FrameObject* own = type_instances<ElectricalImpulse_95>(frame()).back();
    EXPECT_EQ(own->x, block->box_edge(0) - 2);
    EXPECT_EQ(own->y, block->box_edge(1) - 2);
    EXPECT_DOUBLE_EQ(as_active(own)->x_scale, (block->box_edge(2) - block->box_edge(0) + 4) / 32.0);
    EXPECT_EQ(value_of(own, value_A), 50);
    EXPECT_TRUE(own->destroying);
    EXPECT_EQ(value_of(block, value_C), 0);
    EXPECT_EQ(value_of(block, value_D), 18);

    // A newer wave waits until the charge is down to 10.
    set_value(block, value_D, 11);
    wave_over(block, 60);
    robot_events();
    EXPECT_EQ(value_of(block, value_B), 50);
    wave_over(block, 60);
    robot_events();
    EXPECT_EQ(value_of(block, value_B), 60);
    EXPECT_EQ(value_of(block, value_D), 19);

    set_value(block, value_D, 1);
    robot_events();
    EXPECT_EQ(value_of(block, value_D), 0);
    EXPECT_EQ(string_of(block, 0), "");  // uncharged, no longer deadly
}

}  // namespace
