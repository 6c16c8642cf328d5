// The character events around the death group: spent robot killer bullets go, fairies follow the
// player.
#include <gmock/gmock.h>

#include <cmath>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/quiet_game_frame_test.h"

namespace {

class CharacterEvents : public QuietGameFrameTest {};

TEST_F(CharacterEvents, BulletsThatHitTheLevelGoBeforeThoseThatHitARobot)
{
    FrameObject* hit_level = place<RobotKillerBullet_80>(100, 100);
    FrameObject* hit_robot = place<RobotKillerBullet_80>(200, 100);
    FrameObject* also_robot = place<RobotKillerBullet_80>(300, 100);
    set_value(hit_level, value_N, 2);
    set_string(hit_robot, 1, "Robot");
    set_string(also_robot, 1, "Robot");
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
        int fairy_x, fairy_y;
        double divisor;
        double speed_x, speed_y;  // after one tick, with no jolt and half the speed kept
    } cases[] = {
        {"left of the player, on its y", 100, 200, 10, 100, 100},  // pulled by 200 / 1, halved
        {"right of and below it", 500, 300, 100, -std::sqrt(50000.0) / 20, -std::sqrt(50000.0) / 20},
        {"on the player's x: pulled right", 300, 100, 10, 50, 50},
        {"no divisor: not pulled", 100, 200, 0, 0, 0},
    };
    place<Ball_53>(300, 200);
    for (const Case& c : cases) {
        FrameObject* fairy = place<Fairy_115>(c.fairy_x, c.fairy_y);
        set_value(fairy, value_B, c.divisor);
        set_value(fairy, value_C, 50);  // speed kept per tick, percent
        set_value(fairy, value_D, 0);   // no random jolt
        frame().character_bullet_and_fairy_events();
        EXPECT_NEAR(value_of(fairy, value_I), c.speed_x, 1e-4) << c.name;
        EXPECT_NEAR(value_of(fairy, value_J), c.speed_y, 1e-4) << c.name;
        fairy->destroy();
        game->pass();
    }
}

}  // namespace
