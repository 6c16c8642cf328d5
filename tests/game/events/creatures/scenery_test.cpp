// Fireflies jitter about their home on a damped spring, stretch with their speed and point along
// their flight; simple animations still on their default animation are removed.
#include <gmock/gmock.h>

#include <cmath>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using Firefly = Firefly_151;

class SceneryTest : public CreatureTest {
protected:
    // A firefly at home (400, 300) without jitter.
    Firefly* firefly_at(int x, int y)
    {
        auto* firefly = place<Firefly>(x, y);
        firefly->set_animation(12);
        set_value(firefly, Firefly::home_x, 400);
        set_value(firefly, Firefly::home_y, 300);
        set_value(firefly, Firefly::jitter, 0);
        return firefly;
    }
    void events() { frame().handle_events(); }
    static double value(const FrameObject* object, int index) { return value_of(object, index); }
};

TEST_F(SceneryTest, AFireflyIsPulledHomeByItsDistanceAndDamped)
{
    struct Case {
        const char* name;
        int x, y;
        double distance, speed_x, speed_y;
        int home_x = 400, home_y = 300;
    } cases[] = {
        {"at home: no pull", 400, 300, 0, 0, 0},
        // Softness 50: a pull of a fifth of the distance, then 95 per cent of the speed kept.
        {"right of home, level with it", 500, 300, 100, -19, 19},
        {"above and left of home", 370, 260, 50, 9.5, 9.5},
        {"below home, level across", 400, 350, 50, 9.5, -9.5},
        // Far from the screen, where a float holds every 16th pixel only: still pulled home.
        {"far right, five pixels right of home", 1 << 28, 300, 5, -0.95, 0.95, (1 << 28) - 5, 300},
    };
    for (const Case& c : cases) {
        auto* firefly = firefly_at(c.x, c.y);
        set_value(firefly, Firefly::home_x, c.home_x);
        set_value(firefly, Firefly::home_y, c.home_y);
        events();
        EXPECT_EQ(value(firefly, Firefly::home_distance), c.distance) << c.name;
        EXPECT_DOUBLE_EQ(value(firefly, Firefly::speed_x), c.speed_x) << c.name;
        EXPECT_DOUBLE_EQ(value(firefly, Firefly::speed_y), c.speed_y) << c.name;
        EXPECT_EQ(firefly->get_direction(), 0) << c.name;
        firefly->destroy();
        game->pass();
    }
}

TEST_F(SceneryTest, AFireflyGetsAKickOfAtMostItsJitter)
{
    auto* firefly = firefly_at(400, 300);
    set_value(firefly, Firefly::jitter, 30);
    set_value(firefly, Firefly::damping, 100);
    events();
    EXPECT_LE(std::abs(value(firefly, Firefly::speed_x)), 30);
    EXPECT_LE(std::abs(value(firefly, Firefly::speed_y)), 30);
}

TEST_F(SceneryTest, AFireflyStretchesWithItsSpeedAndPointsAlongItsFlight)
{
    struct Case {
        double speed_x, speed_y;
        double stretch, angle;
    } cases[] = {
        {0, 100, 1, 90},           // slower than 300: no stretch
        {-3000, 0, 3.5, 0},        // faster than 2000: the longest stretch
        {1150, 0, 2.25, 180},      // half way
        {0, -500, 1 + 2.5 * 200 / 1700, 270},
    };
    for (const Case& c : cases) {
        auto* firefly = firefly_at(400, 300);
        set_value(firefly, Firefly::damping, 100);
        set_value(firefly, Firefly::softness, 1e9);  // the step before the group moves it: no pull back
        set_value(firefly, Firefly::speed_x, c.speed_x);
        set_value(firefly, Firefly::speed_y, c.speed_y);
        events();
        EXPECT_NEAR(firefly->x_scale, c.stretch, 1e-5) << c.speed_x << " " << c.speed_y;
        EXPECT_NEAR(firefly->get_angle(), c.angle, 1e-4) << c.speed_x << " " << c.speed_y;
        EXPECT_GE(firefly->y_scale, 0.2 - 1e-6);
        EXPECT_LE(firefly->y_scale, 1.3 + 1e-6);
        firefly->destroy();
        game->pass();
    }
}

TEST_F(SceneryTest, ASimpleAnimationStillOnItsDefaultAnimationIsRemoved)
{
    place<SimpleAnimation_148>(100, 100);
    auto* playing = place<SimpleAnimation_148>(200, 100);
    playing->set_animation(12);
    game->pass();
    EXPECT_THAT(type_instances<SimpleAnimation_148>(frame()), testing::ElementsAre(playing));
    EXPECT_FALSE(frame().flag_is_set(group_simple_animations));
    EXPECT_FALSE(frame().flag_is_set(group_fireflies));
}

}  // namespace
