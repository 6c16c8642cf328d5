// The ball rolls, squashes after a contact and sounds its bounces by where and how often it hits.
#include <gmock/gmock.h>

#include <algorithm>

#include "tests/game/events/ball/ball_fixture.h"

namespace {

class BallDisplay : public BallRoomTest {
protected:
    BallDisplay()
    {
        listened_sounds = {"Player Bounce", "Player Bounce Compressed Heavy", "Player Bounce Compressed Medium",
                           "Player Bounce Compressed Light", "Spark"};
    }
    std::vector<std::string> sounds() { return sounds_asked_for(); }
    // A tick plays the requests, which the test then forgets.
    void clear_sounds()
    {
        game->pass();
        forget_sounds();
    }
};

// The cases walk through the waits after a bounce off top or bottom (directions 8 and 24): 2 ticks
// sound heavy, 4 medium, 7 light and 12 like a first bounce. Each of these flips bounce_parity,
// and a quick bounce that finds it in the wrong state is silent. Direction 20 counts as a side, so
// it sounds plain after a single tick.
TEST_F(BallDisplay, ABounceSoundsBySideAndByTheTimeSinceTheLastBounceOffTopOrBottom)
{
    struct Case {
        double side_direction, ticks_since, alternate;
        const char* sound;  // "" for none
        double next_alternate;
    } cases[] = {
        {0, 65535, 0, "Player Bounce", 0},  // a side: the alternation is left alone
        {20, 1, 1, "Player Bounce", 1},
        {24, 2, 1, "Player Bounce Compressed Heavy", 0},
        {24, 2, 0, "", 1},  // every second quick bounce is silent
        {8, 4, 0, "Player Bounce Compressed Medium", 1},
        {24, 7, 1, "Player Bounce Compressed Light", 0},
        {8, 12, 0, "Player Bounce", 1},
    };
    for (const Case& c : cases) {
        // A new game for each case, so no sound or value of the case before remains.
        Ball_53* ball = ball_at(100, 100);
        set_value(ball, Ball_53::contact, 1);
        set_value(ball, Ball_53::contact_direction, c.side_direction);
        set_value(ball, Ball_53::ticks_since_bounce, c.ticks_since);
        set_value(ball, Ball_53::bounce_parity, c.alternate);
        set_value(ball, Ball_53::rebound_speed, 7);
        frame().ball_display_events();
        EXPECT_EQ(sounds(), *c.sound ? std::vector<std::string>{c.sound} : std::vector<std::string>{})
            << c.side_direction << " " << c.ticks_since << " " << c.alternate;
        // A silent case has no emitter to look at. For the others the position is (7 - 4) / (top -
        // 4): 0.75, 0.6 or 0.5 for a top of 8, 9 or 10, with 0.6 in its float rounding.
        if (*c.sound) {
            // The file chosen by the speed away from the surface: 7 of 4 to 10, the heavy bounce
            // reaching its loudest at 8, 9 or 10.
            EXPECT_THAT(value_of(type_instances<SFXEmitter_153>(frame()).front(), SFXEmitter_153::range_position),
                        testing::AnyOf(0.5, double(0.6f), 0.75));
        }
        EXPECT_EQ(value_of(ball, Ball_53::bounce_parity), c.next_alternate) << c.side_direction;
        // A bounce off top or bottom restarts the count and the same tick already adds one, so 12
        // becomes 1; a side contact only counts on, from 1 to 2.
        const bool top_or_bottom = c.side_direction == 8 || c.side_direction == 24;
        EXPECT_EQ(value_of(ball, Ball_53::ticks_since_bounce), top_or_bottom ? 1 : c.ticks_since + 1)
            << c.side_direction;
        clear_sounds();
    }
}

TEST_F(BallDisplay, AContactSquashesTheBallForFiveTicksThenItRollsAgain)
{
    Ball_53* ball = ball_at(100, 100);
    set_value(ball, Ball_53::squash_frame, 0);  // a contact in this tick
    set_value(ball, Ball_53::contact_direction, 24);
    std::vector<int> animations, frames;
    for (int tick = 0; tick < 6; ++tick) {
        frame().ball_display_events();
        animations.push_back(as_active(ball)->get_animation());
        frames.push_back(as_active(ball)->forced_frame);
    }
    // Animation 5 is the squash and 1 the rolling. The sixth forced frame belongs to the rolling
    // and is left out of the comparison below.
    EXPECT_THAT(animations, testing::ElementsAre(5, 5, 5, 5, 5, 1));
    EXPECT_THAT(std::vector<int>(frames.begin(), frames.begin() + 5), testing::ElementsAre(0, 1, 2, 3, 3))
        << "the engine shows the last of the four squash frames for the fifth";
    // Back at -1, no squash is running; 0 would start another.
    EXPECT_EQ(value_of(ball, Ball_53::squash_frame), -1);
}

TEST_F(BallDisplay, TheRollingFrameTurnsWithTheRollingSpeedInEitherDirection)
{
    // The position moves by the speed and wraps at 180: 170 + 30 gives 200 and so 20, and 10 - 30
    // gives -20 and so 160. 179.75 is still below the wrap. All these values are exact in binary,
    // so they can be compared for equality.
    struct Case {
        double speed, frame, next;
    } cases[] = {{0, 17, 17}, {30, 170, 20}, {-30, 10, 160}, {179.5, 0.25, 179.75}};
    Ball_53* ball = ball_at(100, 100);
    for (const Case& c : cases) {
        set_value(ball, Ball_53::roll_speed, c.speed);
        set_value(ball, Ball_53::roll_position, c.frame);
        frame().ball_display_events();
        EXPECT_EQ(value_of(ball, Ball_53::roll_position), c.next) << c.speed;
        EXPECT_EQ(as_active(ball)->get_animation(), 1);
    }
}

TEST_F(BallDisplay, TheMagnetSparksOnceInEachRunOfTicksWithAMagnet)
{
    Ball_53* ball = ball_at(100, 100);
    MagnetArms_68* magnet = place<MagnetArms_68>(200, 100);
    std::vector<int> sparks;
    // The tick without a magnet ends the first run, so the fifth tick sparks again.
    for (bool held : {true, true, true, false, true, true}) {
        set_value(ball, Ball_53::magnet, held ? magnet->handle : -1);
        frame().ball_display_events();
        const std::vector<std::string> made = sounds();
        sparks.push_back(static_cast<int>(std::count(made.begin(), made.end(), "Spark")));
        // This runs a whole tick of the game, so the ball's magnet is set anew at each turn of the
        // loop.
        clear_sounds();
    }
    EXPECT_THAT(sparks, testing::ElementsAre(1, 0, 0, 0, 1, 0));
}

}  // namespace
