// The character events around the death group: spent robot killer bullets go, fairies follow the
// player.
#include <gmock/gmock.h>

#include <cmath>
#include <vector>

#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

namespace {

// A room in play with the ball standing on its floor; the character's events are run on their own.
class CharacterEvents : public RoomPlayTest {
protected:
    CharacterEvents()
    {
        start.x = 300;
        start.body = "Ball";
    }
};

// A room in play whose save names neither body: the room load makes no player.
class CharacterEventsWithoutAPlayer : public RoomPlayTest {
protected:
    CharacterEventsWithoutAPlayer() { start.body = "Nobody"; }
};

TEST_F(CharacterEvents, BulletsThatHitTheLevelGoBeforeThoseThatHitARobot)
{
    FrameObject* hit_level = place<RobotKillerBullet_80>(100, 100);
    FrameObject* hit_robot = place<RobotKillerBullet_80>(200, 100);
    FrameObject* also_robot = place<RobotKillerBullet_80>(300, 100);
    set_value(hit_level, Moveable::blocked, 2);
    set_string(hit_robot, Danger::victim, "Robot");
    set_string(also_robot, Danger::victim, "Robot");
    frame().character_bullet_and_fairy_events();
    EXPECT_TRUE(hit_level->destroying);
    EXPECT_FALSE(hit_robot->destroying);
    EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), 1u) << "one trail puff per tick";
    game->pass();
    frame().character_bullet_and_fairy_events();
    EXPECT_TRUE(hit_robot->destroying);
    EXPECT_TRUE(also_robot->destroying);
}

TEST_F(CharacterEvents, AFairyIsPulledTowardThePlayerAndDamped)
{
    struct Case {
        const char* name;
        int fairy_dx, fairy_dy;  // from the player
        double divisor;
        double speed_x, speed_y;  // after one tick, with no jolt and half the speed kept
    } cases[] = {
        {"left of the player, on its y", -200, 0, 10, 100, 100},  // pulled by 200 / 1, halved
        {"right of and below it", 200, 100, 100, -std::sqrt(50000.0) / 20, -std::sqrt(50000.0) / 20},
        {"on the player's x: pulled right", 0, -100, 10, 50, 50},
        {"no divisor: not pulled", -200, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        FrameObject* fairy = place<Fairy_115>(player()->x + c.fairy_dx, player()->y + c.fairy_dy);
        set_value(fairy, Fairy_115::attraction, c.divisor);
        set_value(fairy, Fairy_115::speed_kept, 50);  // percent per tick
        set_value(fairy, Fairy_115::jolt, 0);  // no random jolt
        frame().character_bullet_and_fairy_events();
        EXPECT_NEAR(value_of(fairy, Moveable::velocity_x), c.speed_x, 1e-4) << c.name;
        EXPECT_NEAR(value_of(fairy, Moveable::velocity_y), c.speed_y, 1e-4) << c.name;
        fairy->destroy();
        game->pass();
    }
}

// Each action of an event runs over every fairy before the next one: of the jolt, the horizontal
// draws of both fairies come before their vertical ones, and so do the flickers of their height
// before those of their transparency. With the seed 12345 the generator's first draws between
// -40 and 40 are -21.483810, 6.788537, 22.977997 and 14.017762.
TEST_F(CharacterEvents, TwoFairiesDrawEachActionInTurn)
{
    std::vector<FrameObject*> fairies;
    for (int n = 0; n < 2; ++n) {
        FrameObject* fairy = place<Fairy_115>(100 + 50 * n, 200);
        set_value(fairy, Fairy_115::attraction, 0);  // not pulled
        set_value(fairy, Fairy_115::speed_kept, 100);
        set_value(fairy, Fairy_115::jolt, 40);
        fairy->blend_color.set_inverted_alpha(100);
        fairies.push_back(fairy);
    }
    set_random_seed(12345);
    frame().character_bullet_and_fairy_events();
    struct Drawn {
        double speed_x, speed_y;  // the jolt: draws 1 and 2 horizontally, 3 and 4 vertically
        double y_scale;           // draws 5 and 6
        int transparency;         // draws 7 and 8: 100 + 33.855710 and 100 - 33.480331
    } expected[] = {{-21.483810, 22.977997, 0.395648, 133}, {6.788537, 14.017762, 0.985714, 66}};
    for (int n = 0; n < 2; ++n) {
        EXPECT_NEAR(value_of(fairies[n], Moveable::velocity_x), expected[n].speed_x, 1e-5) << "fairy " << n + 1;
        EXPECT_NEAR(value_of(fairies[n], Moveable::velocity_y), expected[n].speed_y, 1e-5) << "fairy " << n + 1;
        EXPECT_NEAR(as_active(fairies[n])->y_scale, expected[n].y_scale, 1e-5) << "fairy " << n + 1;
        EXPECT_EQ(fairies[n]->blend_color.inverted_alpha(), expected[n].transparency) << "fairy " << n + 1;
    }
}

TEST_F(CharacterEventsWithoutAPlayer, AFairyIsJoltedDampedAndFlickersButNotPulled)
{
    FrameObject* fairy = place<Fairy_115>(100, 200);
    set_value(fairy, Fairy_115::player_distance, 77);  // the distance of an earlier tick stays
    set_value(fairy, Fairy_115::attraction, 10);
    set_value(fairy, Fairy_115::speed_kept, 50);
    set_value(fairy, Fairy_115::jolt, 0);  // no random jolt
    set_value(fairy, Moveable::velocity_x, 600);
    set_value(fairy, Moveable::velocity_y, -400);
    frame().character_bullet_and_fairy_events();
    EXPECT_EQ(value_of(fairy, Fairy_115::player_distance), 77);
    EXPECT_EQ(value_of(fairy, Moveable::velocity_x), 300);  // damped only
    EXPECT_EQ(value_of(fairy, Moveable::velocity_y), -200);
    auto* active = as_active(fairy);
    EXPECT_NEAR(active->get_angle(), std::atan2(-200, -300) * 180 / M_PI + 360, 1e-3);

    // The jolt and the flicker are drawn anew each tick.
    set_value(fairy, Fairy_115::jolt, 40);
    frame().character_bullet_and_fairy_events();
    EXPECT_NE(value_of(fairy, Moveable::velocity_x), 150);
    EXPECT_GE(active->y_scale, 0.2);
    EXPECT_LE(active->y_scale, 1.3);
}

}  // namespace
