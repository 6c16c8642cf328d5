// Droppers release one drop per pass of their animation through the release frame; drops fall,
// burst where they land, and shape shifters' bullets are knocked back once by the player;
// electrified conductor blocks count down while they burn.
#include <gmock/gmock.h>

#include "tests/game/events/blocks/block_fixture.h"

namespace {

class DropperTest : public BlockTest {
protected:
    // Drops and shape shifters' bullets share this type and differ by bullet_kind, so the list
    // holds both. New objects go to its end, which is why the tests take back() as the one made
    // last.
    const SelectionList& drops() { return type_instances<DropAndShapeShifterBullet_98>(frame()); }
};

// The armed latch gives one drop per pass: releasing on frame 24 clears it, and a tick on another
// frame sets it again. In the steps, 24 shown three times in a row yields one drop, then 25 rearms
// for the second drop and 0 for the third.
TEST_F(DropperTest, ADropperReleasesOneDropPerPassThroughItsReleaseFrame)
{
    auto* dropper = place<Dropper_97>(300, 100);
    dropper->set_animation(12);
    dropper->set_direction(1);
    set_value(dropper, Dropper_97::armed, 1);  // armed, as after any other frame
    set_string(dropper, Dropper_97::cause, "Lava");
    // The frame it shows in each tick, and the drops in the room after it.
    struct Step {
        int frame;
        std::size_t drops;
    } steps[] = {{23, 0}, {24, 1}, {24, 1}, {24, 1}, {25, 1}, {24, 2}, {0, 2}, {24, 3}};
    for (const Step& s : steps) {
        // The frame is forced before each tick, so the dropper's events see exactly this frame
        // whatever the animation's own speed is.
        dropper->force_frame(s.frame);
        game->pass();
        EXPECT_EQ(drops().size(), s.drops) << "frame " << s.frame;
        EXPECT_EQ(value_of(dropper, Dropper_97::shown_frame), s.frame);
    }
    FrameObject* drop = drops().back();  // made in the last tick: the older drops are falling
    // The drop appears at the dropper's action point, not at its position, and takes over its
    // layer, direction and cause.
    EXPECT_EQ(drop->x, dropper->action_x());
    EXPECT_EQ(drop->y, dropper->action_y());
    EXPECT_EQ(drop->layer_index, dropper->layer_index);
    EXPECT_EQ(static_cast<Active*>(drop)->get_animation(), 12);
    EXPECT_EQ(drop->get_direction(), 1);
    EXPECT_EQ(string_of(drop, DropAndShapeShifterBullet_98::cause), "Lava");
    EXPECT_EQ(value_of(drop, DropAndShapeShifterBullet_98::gravity), 20);
    EXPECT_EQ(value_of(drop, DropAndShapeShifterBullet_98::max_fall), 1800);
    EXPECT_EQ(value_of(drop, DropAndShapeShifterBullet_98::bullet_kind), 0);  // a drop, not a bullet
}

TEST_F(DropperTest, ADropperStartingOnItsReleaseFrameWaitsForTheNextPass)
{
    auto* dropper = place<Dropper_97>(300, 100);  // its latch starts released
    dropper->set_animation(12);
    // With armed still 0, standing on the release frame is not enough. Some other frame has to be
    // shown first, and none is during these two ticks.
    dropper->force_frame(24);
    ticks(2);
    EXPECT_TRUE(drops().empty());
}

// Each tick adds gravity to velocity_y and then limits the result to the range from -max_fall to
// max_fall.
TEST_F(DropperTest, ADropSpeedsUpToItsBound)
{
    // after_one is the speed after the first tick, after_three after two more. In the second case
    // 1790 + 20 = 1810 is cut to 1800. In the last one -100 + 20 = -80 is cut to -50, and two more
    // ticks give -30 and -10.
    struct Case {
        double gravity, bound, speed;
        double after_one, after_three;
    } cases[] = {
        {20, 1800, 0, 20, 60},
        {20, 1800, 1790, 1800, 1800},
        {-20, 1800, 0, -20, -60},    // a dropper turned upside down
        {20, 50, -100, -50, -10},    // clamped on the way up too
    };
    for (const Case& c : cases) {
        auto* drop = place<DropAndShapeShifterBullet_98>(300, 100);
        set_value(drop, DropAndShapeShifterBullet_98::gravity, c.gravity);
        set_value(drop, DropAndShapeShifterBullet_98::max_fall, c.bound);
        set_value(drop, DropAndShapeShifterBullet_98::velocity_y, c.speed);
        game->pass();
        EXPECT_EQ(value_of(drop, DropAndShapeShifterBullet_98::velocity_y), c.after_one) << c.gravity << " " << c.speed;
        ticks(2);
        EXPECT_EQ(value_of(drop, DropAndShapeShifterBullet_98::velocity_y), c.after_three)
            << c.gravity << " " << c.speed;
        // A destroyed object stays in the lists until a tick runs, so the pass below clears it
        // away before the next case.
        drop->destroy();
        game->pass();
    }
}

TEST_F(DropperTest, ALandedDropOrBulletBurstsIntoOneSplash)
{
    // The kind picks the splash: 0, a drop, shows animation 17 and 1, a bullet, shows 22. Kind 2
    // is neither, so being blocked has no effect on it.
    struct Case {
        double kind;
        int splash_animation;  // 0: no splash, and it stays
    } cases[] = {{0, 17}, {1, 22}, {2, 0}};
    for (const Case& c : cases) {
        auto* drop = place<DropAndShapeShifterBullet_98>(300, 100);
        drop->set_direction(3);
        set_value(drop, DropAndShapeShifterBullet_98::bullet_kind, c.kind);
        // Setting blocked by hand stands for a landing, so the case needs no level under the drop.
        set_value(drop, DropAndShapeShifterBullet_98::blocked, 1);
        // Only the increase is compared, so effects that are already in the room do not disturb
        // the count.
        const std::size_t splashes_before = type_instances<GlowSmokeEffect_55>(frame()).size();
        game->pass();
        const SelectionList& splashes = type_instances<GlowSmokeEffect_55>(frame());
        if (c.splash_animation == 0) {
            EXPECT_EQ(splashes.size(), splashes_before) << c.kind;
            EXPECT_EQ(drops().size(), 1u) << c.kind;
        } else {
            ASSERT_EQ(splashes.size(), splashes_before + 1) << c.kind;
            auto* splash = static_cast<Active*>(splashes.back());
            EXPECT_EQ(splash->get_animation(), c.splash_animation) << c.kind;
            EXPECT_EQ(splash->x, 300);
            EXPECT_EQ(splash->get_direction(), 3);
            EXPECT_TRUE(drops().empty()) << c.kind;
        }
        // The object of kind 2 is still there at this point and would be counted in a later case.
        destroy_all(drops());
        destroy_all(type_instances<GlowSmokeEffect_55>(frame()));
        game->pass();
    }
}

// The knock replaces the horizontal speed instead of adding to it: with the player at rest both
// 500 and -60 become -120. The knocked_back flag then keeps a bullet that still overlaps the
// player from being hit again.
TEST_F(DropperTest, ABulletIsKnockedBackOnceAndADropPassesThrough)
{
    struct Case {
        const char* name;
        double kind, knocked, speed_x;
        double speed_x_after;
        bool knocked_after;
    } cases[] = {
        {"bullet moving right", 1, 0, 500, -120, true},
        {"bullet moving left", 1, 0, -60, -120, true},
        {"bullet knocked before", 1, 1, 500, 500, true},
        {"drop", 0, 0, 30, 30, false},
    };
    for (const Case& c : cases) {
        put_player(300, 100);
        auto* bullet = place<DropAndShapeShifterBullet_98>(300, 100);
        // The high bound keeps the fall limit from cutting the vertical speed that is checked
        // below.
        set_value(bullet, DropAndShapeShifterBullet_98::max_fall, 65535);
        set_value(bullet, DropAndShapeShifterBullet_98::bullet_kind, c.kind);
        set_value(bullet, DropAndShapeShifterBullet_98::knocked_back, c.knocked);
        set_value(bullet, DropAndShapeShifterBullet_98::velocity_x, c.speed_x);
        game->pass();
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_x), c.speed_x_after) << c.name;
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::knocked_back) == 1, c.knocked_after) << c.name;
        // A changed speed marks the cases knocked in this very tick. The flag cannot tell them
        // apart, since it is also set for the bullet knocked before. The upward speed is checked
        // only as a range, from -160 to -20.
        if (c.speed_x_after != c.speed_x) {
            EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::gravity), 20) << c.name;
            EXPECT_GE(value_of(bullet, DropAndShapeShifterBullet_98::velocity_y), -160) << c.name;  // thrown upwards
            EXPECT_LE(value_of(bullet, DropAndShapeShifterBullet_98::velocity_y), -20) << c.name;
        }
        bullet->destroy();
        game->pass();
    }
    // A running player adds half its speed, as its own events of the tick leave it.
    FrameObject* player = put_player(300, 100);
    // This has to follow put_player, which sets the player's speeds to 0.
    set_value(player, Quobb_52::speed_x, 95);
    auto* bullet = place<DropAndShapeShifterBullet_98>(300, 100);
    set_value(bullet, DropAndShapeShifterBullet_98::bullet_kind, 1);
    game->pass();
    // The player's events may change the 95 within the tick, so the expected value uses the speed
    // left afterwards. If all 95 were left, the bullet would get -120 + 47.5 = -72.5.
    const double running = value_of(player, Quobb_52::speed_x);
    // At speed 0 the expectation below would shrink to the case of a player at rest and prove
    // nothing about the added half.
    ASSERT_GT(running, 0);
    EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_x), -120 + running / 2);
}

TEST_F(DropperTest, AShapeShifterShootsAlongItsFacing)
{
    // Facing 0 keeps the horizontal speed, 16 and 24 turn 300 into -300, and 8 gives 0. The
    // vertical speed does not depend on the facing. The bullet's own direction comes from
    // bullet_look without its fraction, so 2.7 gives 2.
    struct Case {
        int direction;
        double speed, type;
        double speed_x;
        int bullet_direction;
    } cases[] = {{0, 300, 0, 300, 0}, {16, 300, 0, -300, 0}, {8, 300, 0, 0, 0}, {24, 300, 2.7, -300, 2}};
    for (const Case& c : cases) {
        auto* shifter = place<ShapeShifter_145>(300, 100);
        shifter->set_direction(c.direction);
        set_value(shifter, ShapeShifter_145::bullet_speed_x, c.speed);
        set_value(shifter, ShapeShifter_145::bullet_speed_y, -50);
        set_value(shifter, ShapeShifter_145::bullet_gravity, 7);
        set_value(shifter, ShapeShifter_145::bullet_look, c.type);
        frame().switch_on_creature_group(group_shape_shifters);  // as in a tick: a shape shifter is there
        // The loop is run directly and no tick follows, so the bullet still has its starting
        // values: velocity_y is -50, with the gravity of 7 not yet added.
        ASSERT_TRUE(frame().run_named_foreach_loop("Shape Shifter Shoot", shifter));
        ASSERT_FALSE(drops().empty());
        // Bullets of the earlier cases are still in the room, so only the last one belongs to this
        // case.
        FrameObject* bullet = drops().back();
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_x), c.speed_x) << c.direction;
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::velocity_y), -50);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::gravity), 7);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::max_fall), 65535);
        EXPECT_EQ(value_of(bullet, DropAndShapeShifterBullet_98::bullet_kind), 1);
        EXPECT_EQ(bullet->get_direction(), c.bullet_direction) << c.direction;
        EXPECT_EQ(static_cast<Active*>(bullet)->get_animation(), 13);
        EXPECT_EQ(string_of(bullet, DropAndShapeShifterBullet_98::cause), "");
    }
}

// A room that holds as many projectiles as its bound allows gets no drop and no shape shifter's
// bullet; one more fits once one of them is destroyed.
TEST_F(DropperTest, NoDropOrBulletIsMadeBeyondTheRoomsBoundOfProjectiles)
{
    const struct {
        const char* loop;
        FrameObject* source;
    } shooters[] = {{"Dropper", place<Dropper_97>(300, 100)},
                    {"Shape Shifter Shoot", place<ShapeShifter_145>(500, 100)}};
    // The loops are called outside a tick, so their groups are switched on by hand.
    frame().switch_on_block_group(group_droppers);
    frame().switch_on_creature_group(group_shape_shifters);
    // Destroyed objects stay listed while no tick runs, and none runs in this test, so they have
    // to be left out of the count.
    auto alive = [](const SelectionList& list) {
        return std::ranges::count_if(list, [](FrameObject* object) { return !object->destroying; });
    };
    std::vector<FrameObject*> shots;
    for (const auto& shooter : shooters) {
        SCOPED_TRACE(shooter.loop);
        // Ghost bullets count toward the same bound of 1000. The first round places them up to it;
        // the second starts with 999 and adds the one that was destroyed.
        while (alive(type_instances<GhostBullet_103>(frame())) < 1000)
            shots.push_back(place<GhostBullet_103>(300, 300));
        ASSERT_TRUE(frame().run_named_foreach_loop(shooter.loop, shooter.source));
        EXPECT_EQ(alive(drops()), 0);
        // This leaves 999 alive, room for exactly one more. Taking the bullet out of shots as well
        // keeps the second round from destroying the same one again.
        shots.back()->destroy();
        shots.pop_back();
        ASSERT_TRUE(frame().run_named_foreach_loop(shooter.loop, shooter.source));
        EXPECT_EQ(alive(drops()), 1);
        // The new shot must not count in the next round, where the ghost bullets alone are to
        // reach the bound.
        destroy_all(drops());
    }
}

TEST_F(DropperTest, AnElectrifiedConductorBlockBurnsDown)
{
    auto* block = place<ConductorBlock_99>(300, 100);
    // The idle block is never charged. It shows that the countdown starts at 25 and runs only for
    // a charged block.
    auto* idle = place<ConductorBlock_99>(400, 100);
    set_value(block, ConductorBlock_99::charged, 1);
    // The steps add up on the same block: 25 falls to 24, then 23, and ten more ticks leave 13.
    struct Step {
        int ticks;
        double left;
    } steps[] = {{1, 24}, {1, 23}, {10, 13}};
    for (const Step& s : steps) {
        ticks(s.ticks);
        EXPECT_EQ(value_of(block, ConductorBlock_99::burn_ticks), s.left);
        EXPECT_EQ(block->get_animation(), 12);
        EXPECT_EQ(value_of(idle, ConductorBlock_99::burn_ticks), 25);
        EXPECT_EQ(idle->get_animation(), 0);
    }
}

}  // namespace
