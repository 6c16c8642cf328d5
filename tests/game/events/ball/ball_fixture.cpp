/*
 * Builds the ball's test room: starts a game with the ball at a place, swaps the ball's collision
 * masks for drawn ones of known shape and resets its values. ball_at() runs these steps in that
 * order and can be called repeatedly in one test, each time ending the game before. Walls and
 * tuning changes act on the running game, so they come after it. The fixture owns the pictures and
 * the animation table that the game only points to.
 */
#include "tests/game/events/ball/ball_fixture.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/layer.h"

namespace {

constexpr int mask_size = 16, mask_centre = 8;

}  // namespace

BallRoomTest::BallRoomTest()
{
    room = TestRoom{};
    start.body = "Ball";
    // Each case starts its own game, with the ball where it needs it.
    start_in_set_up = false;
}

void BallRoomTest::start_ball_at(int x, int y)
{
    start.x = x, start.y = y;
    // The game goes before the table, because its ball still points to that table.
    game.reset();  // the game of the case before: one game runs at a time
    table_.reset();
    start_game();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_TRUE(play()) << "the test's room did not load";
    FrameObject* ball = player();
    ASSERT_NE(ball, nullptr);
    ASSERT_EQ(ball->type_id, Ball_53::type_id);
    // The room load's tick of play has not moved it: a new ball has no speed yet.
    ASSERT_EQ(ball->x, x);
    ASSERT_EQ(ball->y, y);
    // wall() pastes into this background, so it must exist before a test builds its level.
    frame().layer_at(2)->create_background();
}

Ball_53* BallRoomTest::ball_at(int x, int y, double speed_x, double speed_y)
{
    start_ball_at(x, y);
    // A failed ASSERT leaves only start_ball_at(). The exception stops the test here, before a
    // missing player is used.
    if (HasFatalFailure())
        throw std::runtime_error("the game did not start with the ball at the place");
    auto* ball = static_cast<Ball_53*>(player());
    wear_known_masks(ball);
    make_fresh(ball, speed_x, speed_y);
    return ball;
}

void BallRoomTest::wear_known_masks(Ball_53* ball)
{
    if (masks_.empty())
        make_masks();
    // The ball type's own animations, with its level masks replaced in every direction.
    table_ = std::make_unique<AnimationTable>();
    table_->animations = ball->animation_table->animations;
    table_->add_direction(12, 0, 0, 0, false, 0);
    // The frames follow the order of masks_: the body is frame 0 and the probe of side k is frame
    // k + 1.
    for (Image* mask : masks_)
        table_->add_frame(12, 0, mask);
    (*table_)[12].fill((*table_)[12][0]);
    ball->animation_table = table_.get();
    ball->update_frame();
}

void BallRoomTest::make_masks()
{
    auto picture = [this] {
        // Each picture has its own allocation, so the image pointers in masks_ stay valid while
        // the list grows.
        pictures_.push_back(std::make_unique<TestPicture>(mask_size, mask_size, transparent, mask_centre, mask_centre));
        return pictures_.back().get();
    };
    TestPicture* body = picture();
    for (int y = 2; y < 14; ++y)
        for (int x = 2; x < 14; ++x)
            body->set(x, y, opaque_red);
    masks_.push_back(&body->image);
    for (int side = 0; side < 8; ++side) {
        TestPicture* probe = picture();
        // Side 1 lies at 45 degrees: 6 * 0.707 rounds to 4, so the centre is (12, 4) and the block
        // covers columns 11 to 12 and rows 3 to 4. The sine is negated because rows count
        // downward.
        const int centre_x = mask_centre + static_cast<int>(std::lround(6 * std::cos(side * M_PI / 4)));
        const int centre_y = mask_centre + static_cast<int>(std::lround(-6 * std::sin(side * M_PI / 4)));
        for (int y = centre_y - 1; y <= centre_y; ++y)
            for (int x = centre_x - 1; x <= centre_x; ++x)
                probe->set(x, y, opaque_red);
        masks_.push_back(&probe->image);
    }
}

void BallRoomTest::make_fresh(Ball_53* ball, double speed_x, double speed_y)
{
    // A second ball, made only to read the type's starting values from. The speeds are set after
    // the loop, which would overwrite them.
    const Ball_53 fresh(ball->x, ball->y);
    for (int index = 0; index < 26; ++index)
        set_value(ball, index, value_of(&fresh, index));
    set_value(ball, Ball_53::speed_x, speed_x);
    set_value(ball, Ball_53::speed_y, speed_y);
}

void BallRoomTest::wall(int x, int y, int width, int height)
{
    pictures_.push_back(std::make_unique<TestPicture>(width, height));
    Image* image = &pictures_.back()->image;
    frame().layer_at(2)->background->paste(image, x, y, 0, 0, width, height, LayerBackground::mask_type, true);
}

void BallRoomTest::weightless()
{
    FrameObject& tuning = first(BallSettings_54::type_id);
    set_value(&tuning, BallSettings_54::steer_braking, 0);
    set_value(&tuning, BallSettings_54::gravity, 0);
}

void BallRoomTest::without_rebound()
{
    FrameObject& tuning = first(BallSettings_54::type_id);
    set_value(&tuning, BallSettings_54::rebound_loss, 0);
    set_value(&tuning, BallSettings_54::rebound_least_speed, 0);
}
