/*
 * Pins the exact numbers drawn from seed 0, so a change to the generator or to the way samples are
 * scaled shows up at once. The draws share one global seed, which the fixture resets before each
 * test; a test that wants the first sample again has to reset it itself.
 */
#include "engine/objects/random.h"

#include <gtest/gtest.h>

namespace {

class RandomTest : public testing::Test {
protected:
    void SetUp() override { set_random_seed(0); }
};

TEST_F(RandomTest, FirstStepFromSeedZero)
{
    EXPECT_EQ(randrange(10), 0);  // sample 38 / (32767 / 10 + 1)
    EXPECT_EQ(random_seed(), 2531011u);
}

TEST_F(RandomTest, SampleIsBitsSixteenToThirty)
{
    EXPECT_EQ(randrange(32768), 38);
    EXPECT_EQ(randrange(1 << 30), 7719 & 0x7FFF);  // larger ranges give the whole sample
}

TEST_F(RandomTest, RangeZeroTakesNoStep)
{
    EXPECT_EQ(randrange(0), 0);
    EXPECT_EQ(random_seed(), 0u);
}

TEST_F(RandomTest, NegativeRangeGivesZeroAfterOneStep)
{
    EXPECT_EQ(randrange(-5), 0);
    EXPECT_EQ(random_seed(), 2531011u);
}

TEST_F(RandomTest, FloatRangeIncludesBothBounds)
{
    // Dividing by 32767, the largest sample, is what lets the upper bound itself come up.
    EXPECT_FLOAT_EQ(random_float_range(0, 1), 38.0f / 32767.0f);
    set_random_seed(0);
    EXPECT_EQ(random_int_range(0, 32767), 38);
}

TEST_F(RandomTest, ResultsStayInRange)
{
    for (int n : {1, 2, 3, 7, 100, 32767, 32768}) {
        for (int i = 0; i < 2000; ++i) {
            int r = randrange(n);
            ASSERT_GE(r, 0);
            // The divisor's + 1 keeps the largest sample below n: for 7 it is 32767 / 4682 = 6.
            ASSERT_LT(r, n);
        }
    }
}

TEST_F(RandomTest, ChanceAndPick)
{
    EXPECT_TRUE(random_chance(1, 10));  // randrange(10) is 0 from seed 0
    set_random_seed(0);
    EXPECT_EQ(pick_random({7, 8, 9}), 7);
    testing::internal::CaptureStdout();
    EXPECT_EQ(pick_random({}), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid pick_random count!\n");
}

}  // namespace
