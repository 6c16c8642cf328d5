/*
 * Drives FPSLimiter with a clock set by hand and checks the step, the next due time and the frame
 * rate that one tick computes. The limiter takes its starting time from the clock when
 * constructed, so the clock is set before that and again before the tick.
 */
#include "engine/core/fps_limiter.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/fake_host.h"

namespace {

struct TimeStepCase {
    const char* name;
    double start, now;
    int limit;
    double dt, next_time, framerate;
};

class TimeStep : public testing::TestWithParam<TimeStepCase> {};

TEST_P(TimeStep, FollowsTheClock)
{
    const TimeStepCase& c = GetParam();
    FakeClock clock;
    clock.time = c.start;
    FPSLimiter limiter(clock);
    limiter.limit = c.limit;
    clock.time = c.now;
    limiter.tick();
    EXPECT_DOUBLE_EQ(limiter.dt, c.dt);
    EXPECT_DOUBLE_EQ(limiter.next_time, c.next_time);
    if (std::isinf(c.framerate))
        EXPECT_TRUE(std::isinf(limiter.framerate));
    else
        EXPECT_DOUBLE_EQ(limiter.framerate, c.framerate);
    EXPECT_DOUBLE_EQ(limiter.last_time, c.now);
}

// The next time is counted from now: 0.002 s plus 1/1000 s gives 0.003. A clock that went back
// yields a step of 0.001 s instead of a negative one, hence the rate of 1000; an unchanged clock
// yields 0 and an infinite rate.
INSTANTIATE_TEST_SUITE_P(FPSLimiter, TimeStep,
    testing::Values(
        TimeStepCase{"Regular", 1.0, 1.016, 60, 1.016 - 1.0, 1.016 + 1.0 / 60, 1.0 / (1.016 - 1.0)},
        TimeStepCase{"ClockSteppedBack", 5.0, 4.0, 60, 0.001, 4.0 + 1.0 / 60, 1000.0},
        TimeStepCase{"SameMillisecond", 2.0, 2.0, 60, 0.0, 2.0 + 1.0 / 60, INFINITY},
        TimeStepCase{"FastLimit", 0.0, 0.002, 1000, 0.002, 0.003, 500.0}),
    [](const auto& info) { return info.param.name; });

TEST(FPSLimiter, StartsWithoutALimit)
{
    FakeClock clock;
    clock.time = 3.5;
    FPSLimiter limiter(clock);
    EXPECT_EQ(limiter.limit, -1);
    EXPECT_DOUBLE_EQ(limiter.last_time, 3.5);
}

}  // namespace
