// Projectiles and movers in in-room play: sub-pixel movement and walls, bullets bursting on
// walls, laser beams measuring their length, ghost bullets crossing walls, missiles, the
// off-screen cleanup and the electric charge spreading through conductors.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/game/events/robots/robot_fixture.h"

namespace {

using testing::ElementsAre;
using ProjectileEvents = RobotTest;

TEST_F(ProjectileEvents, MoversCarryTheFractionOfAPixelToTheNextTick)
{
    auto* bullet = place<GhostBullet_103>(300, 300);
    set_value(bullet, GhostBullet_103::velocity_x, 150);
    set_value(bullet, GhostBullet_103::velocity_y, -275);
    robot_events();
    EXPECT_EQ(bullet->x, 301);
    EXPECT_EQ(bullet->y, 298);
    EXPECT_DOUBLE_EQ(value_of(bullet, GhostBullet_103::due_x), 0.5);
    EXPECT_DOUBLE_EQ(value_of(bullet, GhostBullet_103::due_y), -0.75);
    robot_events();
    EXPECT_EQ(bullet->x, 303);
    EXPECT_EQ(bullet->y, 295);  // -0.75 - 2.75: three pixels up
}

// A move of two billion pixels in one tick ends where its pixel steps would have ended it: at the
// first wall on its way, or that far away (held at the limit of positions). The steps that cannot
// meet a wall are taken together, so the tick ends at once.
TEST_F(ProjectileEvents, AHugeMoveEndsWhereItsPixelStepsWould)
{
    struct Case {
        const char* what;
        bool through_walls;
        int x, y;
        double velocity_x;  // hundredths of a pixel per tick
        int expected_x;
        double expected_blocked;
    };
    constexpr double far = 2e11;
    constexpr int limit = FrameObject::position_limit;
    const Case cases[] = {
        {"into the wall on its way", false, 300, 300, far, 599, 1},
        {"out of the frame and on", false, 700, 300, far, limit, 0},
        {"from far beyond the frame into the wall", false, 100000, 300, -far, 620, 1},
        {"below the frame, past the wall's side", false, 300, 2000, far, limit, 0},
        {"through the wall", true, 300, 300, far, limit, 0},
    };
    wall(600, 250, 20, 100);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameObject* bullet = c.through_walls ? static_cast<FrameObject*>(place<GhostBullet_103>(c.x, c.y))
                                              : place<PlasmaPulseBullet_33>(c.x, c.y);
        set_value(bullet, Moveable::velocity_x, c.velocity_x);
        robot_events();
        EXPECT_EQ(bullet->x, c.expected_x);
        EXPECT_EQ(bullet->y, c.y);
        EXPECT_EQ(value_of(bullet, Moveable::blocked), c.expected_blocked);
        bullet->destroy();
    }
}

// The way a move goes is the sign of the number that asks for it, however large: beyond a float's
// range, or past the precision in which one pixel to either side still counts, as much as near.
// A mover's pixel steps, a hopper's jump towards the player and a missile's turn towards its target.
TEST_F(ProjectileEvents, AMoveOfAnySizeGoesTheWayOfItsSign)
{
    constexpr int limit = FrameObject::position_limit;
    for (double far : {1e300, -1e300, 1e20, -1e20, 1e9, -1e9}) {
        SCOPED_TRACE(far);
        const int side = far > 0 ? 1 : -1;
        auto* bullet = set_values(place<GhostBullet_103>(300, 300), {{GhostBullet_103::velocity_x, far}});
        auto* hopper = set_values(place<HopperEngine_102>(500, 100),
                                  {{HopperEngine_102::signal, 1},
                                   {HopperEngine_102::offset_x, far},
                                   {HopperEngine_102::hop_speed, 150},
                                   {HopperEngine_102::hop_wait, 0}});
        auto* missile = set_values(place<HeatSeekerBullet_117>(300, 300),
                                   {{HeatSeekerBullet_117::missile_kind, -1},
                                    {HeatSeekerBullet_117::counter_turn, 0},
                                    {HeatSeekerBullet_117::target_x, far},
                                    {HeatSeekerBullet_117::target_y, 300},
                                    {HeatSeekerBullet_117::life, 100},
                                    {HeatSeekerBullet_117::turn_x, 6},
                                    {HeatSeekerBullet_117::turn_y, 0}});
        robot_events();
        EXPECT_EQ(bullet->x, std::clamp(300 + far / 100, -double(limit), double(limit))) << "the mover";
        EXPECT_EQ(value_of(hopper, HopperEngine_102::velocity_x), side * 150) << "the hopper";
        EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::velocity_x), side * 6) << "the missile";
        for (FrameObject* object : std::initializer_list<FrameObject*>{bullet, hopper, missile})
            object->destroy();
    }
}

TEST_F(ProjectileEvents, APlasmaBulletBurstsOnAWallAndIsRemovedFourTicksLater)
{
    wall(303, 250, 20, 100);
    auto* bullet = place<PlasmaPulseBullet_33>(300, 300);
    set_value(bullet, PlasmaPulseBullet_33::velocity_x, 500);
    set_value(bullet, PlasmaPulseBullet_33::velocity_y, 200);
    robot_events();
    EXPECT_EQ(bullet->x, 302);  // stepped back out of the wall
    EXPECT_EQ(bullet->y, 302);  // the vertical movement still happens
    EXPECT_EQ(value_of(bullet, PlasmaPulseBullet_33::blocked), 1);
    EXPECT_EQ(value_of(bullet, PlasmaPulseBullet_33::velocity_x), 0);
    EXPECT_EQ(value_of(bullet, PlasmaPulseBullet_33::burst_ticks), 4);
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
        set_value(bullet, GhostBullet_103::velocity_x, c.i);
        set_value(bullet, GhostBullet_103::velocity_y, c.j);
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
    set_value(bullet, GhostBullet_103::velocity_x, 500);
    robot_events();
    EXPECT_EQ(bullet->x, 305);
    EXPECT_EQ(value_of(bullet, GhostBullet_103::in_wall), 1);
    EXPECT_EQ(value_of(bullet, GhostBullet_103::velocity_x), 100);
    robot_events();
    robot_events();
    EXPECT_EQ(value_of(bullet, GhostBullet_103::velocity_x), 100);
    robot_events();  // out at 308
    EXPECT_EQ(value_of(bullet, GhostBullet_103::in_wall), 0);
    EXPECT_EQ(value_of(bullet, GhostBullet_103::velocity_x), 500);
    EXPECT_EQ(value_of(bullet, GhostBullet_103::blocked), 0);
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
    EXPECT_DOUBLE_EQ(value_of(open, LaserBullet_72::length), 796.875);
    EXPECT_DOUBLE_EQ(value_of(open, LaserBullet_72::measure_step), 1.5625);
    EXPECT_DOUBLE_EQ(open->x_scale, 796.875 / 128);
    const double length = value_of(blocked, LaserBullet_72::length);
    EXPECT_GT(length, 190);
    EXPECT_LT(length, 200);
    EXPECT_EQ(value_of(blocked, LaserBullet_72::measured), 1);
    wall(150, 250, 20, 100);
    robot_events();
    EXPECT_EQ(value_of(blocked, LaserBullet_72::length), length);  // never measured again
    EXPECT_EQ(blocked->blend_color.inverted_alpha(), 25);  // fading: 0, 25, 51 ...
}

TEST_F(ProjectileEvents, MissilesStartByKindAndBurstOnWalls)
{
    wall(303, 250, 20, 100);
    auto* missile = place<HeatSeekerBullet_117>(300, 300);
    set_value(missile, HeatSeekerBullet_117::missile_kind, 2);
    set_value(missile, HeatSeekerBullet_117::target_x, 300);
    set_value(missile, HeatSeekerBullet_117::target_y, 100);
    robot_events();
    EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::missile_kind), -1);
    EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::kept_speed), 95);
    EXPECT_EQ(missile->get_direction(), 2);
    EXPECT_GE(value_of(missile, HeatSeekerBullet_117::turn_x), 20);
    EXPECT_LE(value_of(missile, HeatSeekerBullet_117::turn_x), 39);
    EXPECT_FALSE(missile->destroying);
    set_value(missile, HeatSeekerBullet_117::velocity_x, 500);
    set_value(missile, HeatSeekerBullet_117::velocity_y, 0);
    sounds();
    robot_events();
    EXPECT_TRUE(missile->destroying);
    EXPECT_THAT(sounds(), ElementsAre("Heat Seeker Impact"));
}

// A missile whose kind is none of 0 to 3 gets no kick and no turn, only the life of kinds 0, 1 and
// 3 (150 to 179 ticks): it stays where it was made and times out when its life is over.
TEST_F(ProjectileEvents, AMissileOfAnUnknownKindStaysWhereItWasMadeAndTimesOut)
{
    std::vector<FrameObject*> missiles{place<HeatSeekerBullet_117>(300, 300)};  // its kind is -1 from the start
    for (double kind : {9.0, 2.5, 4.0, -2.0, std::nan("")})
        missiles.push_back(set_values(place<HeatSeekerBullet_117>(300, 300), {{HeatSeekerBullet_117::missile_kind, kind}}));
    robot_events();
    for (FrameObject* missile : missiles) {
        SCOPED_TRACE(value_of(missile, HeatSeekerBullet_117::missile_kind));
        EXPECT_FALSE(missile->destroying);
        EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::missile_kind), -1) << "started once";
        EXPECT_GE(value_of(missile, HeatSeekerBullet_117::life), 149);  // the first tick counted
        EXPECT_LE(value_of(missile, HeatSeekerBullet_117::life), 178);
        EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::velocity_x), 0);
        EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::velocity_y), 0);
        set_value(missile, HeatSeekerBullet_117::life, 1);
    }
    robot_events();
    for (FrameObject* missile : missiles) {
        EXPECT_TRUE(missile->destroying);
        EXPECT_EQ(missile->x, 300);
        EXPECT_EQ(missile->y, 300);
    }
    EXPECT_EQ(all<GlowSmokeEffect_55>().size(), missiles.size());
    EXPECT_THAT(sounds(), ElementsAre("Heat Seeker Timeout"));
}

TEST_F(ProjectileEvents, AMissileTurnsHarderWhenFlyingAwayFromItsTarget)
{
    auto* missile = place<HeatSeekerBullet_117>(300, 300);
    set_values(missile, {{HeatSeekerBullet_117::missile_kind, -1},
                         {HeatSeekerBullet_117::counter_turn, 200},
                         {HeatSeekerBullet_117::target_x, 400},
                         {HeatSeekerBullet_117::target_y, 300},
                         {HeatSeekerBullet_117::life, 100},
                         {HeatSeekerBullet_117::turn_x, 6},
                         {HeatSeekerBullet_117::turn_y, 0},
                         {HeatSeekerBullet_117::velocity_x, -10}});
    frame().missile_events();
    EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::velocity_x), 8);  // -10 + 6, then + 6 x 200 / 100
    set_value(missile, HeatSeekerBullet_117::velocity_x, 10);
    frame().missile_events();
    EXPECT_EQ(value_of(missile, HeatSeekerBullet_117::velocity_x), 16);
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
    set_string(block, ConductorBlock_99::charge_cause, "Energy");
    auto wave_over = [this](FrameObject* target, double wave) {
        set_value(place<ElectricalImpulse_95>(target->box_edge(0), target->box_edge(1)), ElectricalImpulse_95::charge,
                  wave);
    };
    wave_over(block, 50);
    wave_over(water, 50);
    robot_events();
    EXPECT_EQ(value_of(block, ConductorBlock_99::last_charge), 50);
    EXPECT_EQ(value_of(block, ConductorBlock_99::sends_impulse), 1);
    EXPECT_EQ(value_of(block, ConductorBlock_99::charge_left), 19);  // 20, less this tick
    EXPECT_EQ(value_of(block, ConductorBlock_99::charged), 1);
    EXPECT_EQ(string_of(block, ConductorBlock_99::cause), "Energy");
    EXPECT_EQ(value_of(water, WaterObjects_73::charge_left), 0);

    // It lays its own impulse over its box grown by 2 pixels, which does not charge it again.
    robot_events();
    FrameObject* own = type_instances<ElectricalImpulse_95>(frame()).back();
    EXPECT_EQ(own->x, block->box_edge(0) - 2);
    EXPECT_EQ(own->y, block->box_edge(1) - 2);
    EXPECT_DOUBLE_EQ(as_active(own)->x_scale, (block->box_edge(2) - block->box_edge(0) + 4) / 32.0);
    EXPECT_EQ(value_of(own, ElectricalImpulse_95::charge), 50);
    EXPECT_TRUE(own->destroying);
    EXPECT_EQ(value_of(block, ConductorBlock_99::sends_impulse), 0);
    EXPECT_EQ(value_of(block, ConductorBlock_99::charge_left), 18);

    // A newer wave waits until the charge is down to 10.
    set_value(block, ConductorBlock_99::charge_left, 11);
    wave_over(block, 60);
    robot_events();
    EXPECT_EQ(value_of(block, ConductorBlock_99::last_charge), 50);
    wave_over(block, 60);
    robot_events();
    EXPECT_EQ(value_of(block, ConductorBlock_99::last_charge), 60);
    EXPECT_EQ(value_of(block, ConductorBlock_99::charge_left), 19);

    set_value(block, ConductorBlock_99::charge_left, 1);
    robot_events();
    EXPECT_EQ(value_of(block, ConductorBlock_99::charge_left), 0);
    EXPECT_EQ(string_of(block, ConductorBlock_99::cause), "");  // uncharged, no longer deadly
}

// In a room of many conductors and impulses, each conductor takes the first impulse of a newer
// charge among those that touch it, in the impulses' order; an older one charges it with nothing.
TEST_F(ProjectileEvents, EachOfManyConductorsTakesTheFirstNewerWaveThatTouchesIt)
{
    struct Case {
        const char* name;
        std::vector<double> waves;  // the impulses over the conductor, in the order they are made
        double taken;               // the charge it keeps, 20 when it takes none
    } cases[] = {
        {"an older wave", {10}, 20},
        {"an older wave, then a newer one", {10, 30}, 30},
        {"two newer waves", {40, 30}, 40},
        {"no wave", {}, 20},
    };
    constexpr int conductors = 48, columns = 12;
    std::vector<FrameObject*> blocks;
    for (int n = 0; n < conductors; ++n) {
        auto* block = place<ConductorBlock_99>(60 + 64 * (n % columns), 100 + 64 * (n / columns));
        set_value(block, ConductorBlock_99::last_charge, 20);
        for (double wave : cases[n % std::size(cases)].waves)
            set_value(place<ElectricalImpulse_95>(block->box_edge(0), block->box_edge(1)), ElectricalImpulse_95::charge,
                      wave);
        blocks.push_back(block);
    }
    robot_events();
    for (int n = 0; n < conductors; ++n) {
        const Case& c = cases[n % std::size(cases)];
        const std::string which = std::string(c.name) + ", conductor " + std::to_string(n);
        EXPECT_EQ(value_of(blocks[n], ConductorBlock_99::last_charge), c.taken) << which;
        EXPECT_EQ(value_of(blocks[n], ConductorBlock_99::charged), c.taken != 20 ? 1 : 0) << which;
    }
}

}  // namespace
