#include "tests/game/events/ball/ball_fixture.h"

#include <cmath>

#include "engine/core/layer.h"

namespace {

constexpr int mask_size = 16, mask_centre = 8;

}  // namespace

BallRoomTest::BallRoomTest()
{
    room = TestRoom{};
    start.x = 100, start.y = 100;
    start.body = "Ball";
}

void BallRoomTest::SetUp()
{
    RoomPlayTest::SetUp();
    if (HasFatalFailure())
        return;
    frame().layer_at(2)->create_background();

    auto picture = [this] {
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
        const int centre_x = mask_centre + static_cast<int>(std::lround(6 * std::cos(side * M_PI / 4)));
        const int centre_y = mask_centre + static_cast<int>(std::lround(-6 * std::sin(side * M_PI / 4)));
        for (int y = centre_y - 1; y <= centre_y; ++y)
            for (int x = centre_x - 1; x <= centre_x; ++x)
                probe->set(x, y, opaque_red);
        masks_.push_back(&probe->image);
    }
}

void BallRoomTest::wall(int x, int y, int width, int height)
{
    pictures_.push_back(std::make_unique<TestPicture>(width, height));
    Image* image = &pictures_.back()->image;
    frame().layer_at(2)->background->paste(image, x, y, 0, 0, width, height, LayerBackground::mask_type, true);
}

Ball_53* BallRoomTest::ball_at(int x, int y, double speed_x, double speed_y)
{
    auto* ball = static_cast<Ball_53*>(player());
    const Ball_53 fresh(x, y);
    for (int index = 0; index < 26; ++index)
        set_value(ball, index, value_of(&fresh, index));
    ball->set_position(x, y);
    if (!table_) {
        // The ball type's own animations, with its level masks replaced in every direction.
        table_ = std::make_unique<AnimationTable>();
        table_->animations = ball->animation_table->animations;
        table_->add_direction(12, 0, 0, 0, false, 0);
        for (Image* mask : masks_)
            table_->add_frame(12, 0, mask);
        (*table_)[12].fill((*table_)[12][0]);
    }
    ball->animation_table = table_.get();
    ball->update_frame();
    set_value(ball, Ball_53::speed_x, speed_x);
    set_value(ball, Ball_53::speed_y, speed_y);
    return ball;
}

void BallRoomTest::within_ball_tick()
{
    frame().activate_group(group_player);
    frame().activate_group(group_ball);
}

void BallRoomTest::weightless()
{
    FrameObject& tuning = first(BallSettings_54::type_id);
    set_value(&tuning, BallSettings_54::steer_braking, 0);  // no braking
    set_value(&tuning, BallSettings_54::gravity, 0);  // no gravity
}
