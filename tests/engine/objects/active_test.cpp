/*
 * Steps animated objects tick by tick and compares the frame, picture, messages and action point
 * with values worked out by hand. Each test fills a TestType with directions and frames, then
 * makes objects from it that look their frames up in its table. A tick adds the speed to a
 * counter, and the frame moves on while the counter is above 100; the remainder carries over to
 * later ticks. Forced speed, frame and direction take precedence over the object's own values
 * until they are lifted. The last tests cover angles, the modulo behind them and the action point.
 */
#include "engine/objects/active.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/objects/maths.h"
#include "tests/engine/objects/test_pictures.h"

namespace {

// The frame shown after each tick.
std::vector<int> frames_after_ticks(Active& active, int ticks)
{
    // The frame is noted after each update, so the first entry is the state after one tick and not
    // the starting frame.
    std::vector<int> frames;
    for (int i = 0; i < ticks; ++i) {
        active.update(1.0f / 60);
        frames.push_back(active.current_frame_index());
    }
    return frames;
}

// An animation of one direction and the frame expected after each tick; the length of expected
// also sets how many ticks are run.
struct AdvanceCase {
    const char* name;
    int frames, speed;
    bool loops;
    int back_to;
    std::vector<int> expected;
};

TEST(ActiveAnimation, AdvancesBySpeedCountedInTicks)
{
    // The counter must exceed 100 to move a frame, so 100 itself waits. Speed 75 counts 75, 150
    // (one frame, 50 left), 125 (one frame, 25 left), 100 (none): frames 0, 1, 2, 2. Speed 250
    // leaves 50 after two frames, then 300 gives two more and 350 gives three: 2, 4, 7. Without
    // looping the last frame stays.
    const AdvanceCase cases[] = {
        {"speed 100, three frames, not looping", 3, 100, false, 0, {0, 1, 2, 2, 2, 2}},
        {"speed 100, looping back to frame 1", 3, 100, true, 1, {0, 1, 2, 1, 2, 1}},
        {"speed 250 moves two frames in the first tick", 8, 250, false, 0, {2, 4, 7, 7}},
        {"speed 75: three frames in every four ticks", 9, 75, false, 0, {0, 1, 2, 2, 3, 4, 5, 5}},
        {"speed 50 every second tick", 9, 50, false, 0, {0, 0, 1, 1, 2, 2}},
        {"speed 25 every fourth tick", 9, 25, false, 0, {0, 0, 0, 0, 1, 1, 1, 1, 2}},
        {"speed 0 never", 3, 0, true, 0, {0, 0, 0}},
        {"looping back to frame 0 with one frame", 1, 100, true, 0, {0, 0, 0}},
    };
    for (const AdvanceCase& c : cases) {
        TestType type;
        type.add_direction(0, 0, c.frames, c.speed, c.loops, c.back_to);
        auto active = type.make();
        EXPECT_EQ(frames_after_ticks(*active, int(c.expected.size())), c.expected) << c.name;
    }
}

TEST(ActiveAnimation, ShownPictureFollowsTheFrame)
{
    TestType type;
    type.add_direction(0, 0, 3);
    auto active = type.make();
    for (int tick = 0; tick < 3; ++tick) {
        // Checked before each update, so the picture an object has straight after being made is
        // covered too. The collision shape must use the same picture as the one shown.
        EXPECT_EQ(type.frame_of(active->get_image(), 0, 0), active->frame_index);
        EXPECT_EQ(active->collision->image, active->get_image());
        active->update(0);
    }
}

TEST(ActiveAnimation, ForcedValues)
{
    TestType type;
    type.add_direction(0, 0, 4, 100, true, 0);
    type.add_direction(0, 8, 2, 100, true, 0);

    auto frozen = type.make();
    // Zero is a real forced speed that holds the frame; -1 is the value that lifts the forcing.
    frozen->force_speed(0);
    EXPECT_EQ(frames_after_ticks(*frozen, 3), (std::vector<int>{0, 0, 0}));
    frozen->force_speed(-1);  // back to the direction's 100, counter still 0
    EXPECT_EQ(frames_after_ticks(*frozen, 3), (std::vector<int>{0, 1, 2}));

    auto forced = type.make();
    forced->force_frame(99);  // clamped to the last frame, the forced value itself too
    EXPECT_EQ(forced->forced_frame, 3);
    EXPECT_EQ(forced->current_frame_index(), 3);
    EXPECT_EQ(frames_after_ticks(*forced, 3), (std::vector<int>{3, 3, 3}));  // no advance while forced
    forced->restore_frame();  // continues from the forced frame
    EXPECT_EQ(forced->frame_index, 3);
    EXPECT_EQ(forced->forced_frame, -1);
    forced->restore_frame();  // without a forced frame: -1, clamped to 0
    EXPECT_EQ(forced->frame_index, 0);

    auto turned = type.make();
    // Directions wrap around at 32: 35 becomes 3, and -2 below becomes 30 rather than a negative
    // index.
    turned->set_direction(35);
    EXPECT_EQ(turned->get_direction(), 3);
    EXPECT_EQ(turned->animation_direction, 3);
    EXPECT_EQ(turned->get_direction_data(), (*type.table.find(0))[0]);  // slot 3 filled from 0
    turned->set_direction(-2);
    EXPECT_EQ(turned->get_direction(), 30);
    turned->force_direction(40);  // 8
    EXPECT_EQ(turned->forced_direction, 8);
    EXPECT_EQ(turned->get_direction_data()->index, 8);
    // The forced direction 8 wins over the one set here, so the data looked up does not change.
    turned->set_direction(0);  // a forced direction stays
    EXPECT_EQ(turned->get_direction_data()->index, 8);

    auto stopped = type.make();
    stopped->stop_animation();
    EXPECT_EQ(frames_after_ticks(*stopped, 3), (std::vector<int>{0, 0, 0}));
    // Ticks while stopped add nothing to the counter. It starts from 0 again, reaches 100 in the
    // first tick and moves in the second.
    stopped->start_animation();
    EXPECT_EQ(frames_after_ticks(*stopped, 2), (std::vector<int>{0, 1}));
}

TEST(ActiveAnimation, ChangingAnimation)
{
    TestType type;
    type.add_direction(0, 0, 4);
    type.add_direction(1, 0, 4);
    auto active = type.make();
    // Run only for its effect; the returned frames are not needed.
    frames_after_ticks(*active, 3);  // frame 2, counter 100
    active->set_animation(0);        // the current one: nothing changes
    EXPECT_EQ(active->frame_index, 2);
    active->set_animation(1);  // restarts at 0; the counter keeps its value
    EXPECT_EQ(active->frame_index, 0);
    EXPECT_TRUE(active->is_animation(1));
    // One tick is enough because of the kept counter: 100 + 100 is above 100. From an empty
    // counter the frame would still be 0.
    EXPECT_EQ(frames_after_ticks(*active, 1), std::vector<int>{1});

    active->force_frame(2);
    active->set_animation(0);  // a forced frame stays
    EXPECT_EQ(active->current_frame_index(), 2);
    // While a frame is forced, changing the animation does not restart the object's own frame,
    // which stays at 1.
    EXPECT_EQ(active->frame_index, 1);
}

TEST(ActiveAnimation, MissingAnimationIsReportedAndShowsNothing)
{
    TestType type;
    type.add_direction(0, 0, 2);
    auto active = type.make();
    testing::internal::CaptureStdout();
    active->set_animation(5);
    // The update adds no line of its own: the expected text holds two lines from set_animation and
    // two from the draw.
    active->update(0);
    active->draw();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Invalid animation: 5 (Walker)\n"  // set_animation
              "Invalid animation: 5\n"           // its frame refresh
              "Invalid animation: 5\n"           // the draw's lookup
              "Invalid image draw (Walker)\n");
    EXPECT_TRUE(active->is_animation(5));
    EXPECT_EQ(active->get_direction_data(), nullptr);
    // Looking up a missing animation must not create an empty one, as operator[] on a standard map
    // would.
    EXPECT_EQ(type.table.find(5), nullptr);  // nothing was inserted

    testing::internal::CaptureStdout();
    active->set_animation(0);  // back to a present one
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_NE(active->get_image(), nullptr);
}

TEST(ActiveAnimation, DirectionWithoutFramesReportsTheFrame)
{
    TestType type;
    type.add_direction(0, 0, 0);
    // Capturing starts before the object is made, so the single expected line covers its creation
    // and both updates together.
    testing::internal::CaptureStdout();
    auto active = type.make();
    active->update(0);
    active->update(0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid frame: 0 0 (Walker)\n");
    EXPECT_EQ(active->frame_index, 0);
}

TEST(ActiveAnimation, ObjectWithoutTableShowsNothing)
{
    // Made directly and not through a TestType, so it has no table to look in. The calls must cope
    // with that, and together they print one line only.
    Active active("Loose", 5, 6, 1);
    testing::internal::CaptureStdout();
    active.set_direction(3);
    active.update(0);
    active.set_scale(2.0);
    EXPECT_EQ(active.get_collision(), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid animation: 0\n");
}

TEST(ActiveTransform, AngleIsKeptFromZeroTo360)
{
    // Whole turns are added or taken away until the angle is at least 0 and below 360: -720.25 + 3
    // * 360 = 359.75, and 720 becomes 0, not 360.
    const std::pair<double, double> cases[] = {{-90, 270}, {720, 0}, {450, 90}, {359.5, 359.5}, {-720.25, 359.75}};
    TestType type;
    type.add_direction(0, 0, 1);
    auto active = type.make();
    for (auto [given, kept] : cases) {
        active->set_angle(given);
        EXPECT_DOUBLE_EQ(active->get_angle(), kept) << given;
        EXPECT_DOUBLE_EQ(active->collision->angle, kept) << given;
    }
}

TEST(FloorMod, RemainderTakesTheSignOfTheDivisor)
{
    // The quotient is rounded down: -7 / 3 gives -3, so the remainder is -7 + 9 = 2. For 7 and -3
    // it is 7 - 9 = -2. std::fmod would give -1 and 1, with the sign of the dividend.
    const struct {
        float a, b, expected;
    } cases[] = {{7, 3, 1}, {-7, 3, 2}, {7, -3, -2}, {-90, 360, 270}, {360, 360, 0}, {0.5f, 1, 0.5f}};
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(floor_mod(c.a, c.b), c.expected) << c.a << " mod " << c.b;
}

TEST(ActiveTransform, ActionPointFollowsPictureScaleAndAngle)
{
    TestType type;
    // The table is filled directly, since this frame needs a picture with its own hot spot and
    // action point.
    type.table.add_direction(0, 0, 0, 100, false, 0);
    TestPicture& picture = type.picture(20, 10, opaque_red, 4, 2);
    picture.image.action_x = 14, picture.image.action_y = 7;
    type.table.add_frame(0, 0, &picture.image);
    auto active = type.make(100, 50);
    // The offset is (14 - 4, 7 - 2) = (10, 5), added to the position (100, 50).
    EXPECT_EQ(active->action_x(), 110);  // action point minus hot spot
    EXPECT_EQ(active->action_y(), 55);

    active->set_scale(2.0);
    // Scaling acts on the offset and not on the position: (10, 5) doubled is (20, 10).
    EXPECT_EQ(active->action_x(), 120);
    EXPECT_EQ(active->action_y(), 60);

    active->set_scale(1.0);
    active->set_angle(90);  // a quarter turn counter-clockwise: right of the hot spot becomes above it
    // With y pointing down, the turn takes the offset (10, 5) to (5, -10), hence about (105, 40).
    // The tolerance of 1 leaves room for rounding.
    EXPECT_NEAR(active->action_x(), 105, 1);
    EXPECT_NEAR(active->action_y(), 40, 1);

    active->set_angle(0);
    // Only the horizontal offset grows, 10 * 3 = 30; the vertical one stays at 5.
    active->set_x_scale(3.0);
    EXPECT_EQ(active->action_x(), 130);
    EXPECT_EQ(active->action_y(), 55);
}

TEST(ActiveAnimation, NegativeSpeedDoesNotRunAway)
{
    TestType type;
    type.add_direction(0, 0, 3);
    auto active = type.make();
    // Unlike -1, this does not fall back to the direction's speed, which would reach frame 1 in
    // the second tick. The counter must also stay at 0: as an unsigned 32-bit number, 0 - 5 would
    // be 4294967291 and run through millions of frames.
    active->force_speed(-5);
    EXPECT_EQ(frames_after_ticks(*active, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(active->animation_counter, 0u);
}

}  // namespace
