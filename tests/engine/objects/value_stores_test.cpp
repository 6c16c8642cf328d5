/*
 * Checks value and string stores at the edges of their index range. The alterable ones have fixed
 * slots, ignore writes outside them and answer such reads with the caller's default. The global
 * ones grow to fit a write, while reads past the end give zero or an empty string and leave the
 * size alone.
 */
#include "engine/objects/value_stores.h"

#include <gtest/gtest.h>

namespace {

TEST(AlterableValues, IndexesOutsideTheStoreReadTheDefaultAndIgnoreWrites)
{
    AlterableValues values;
    for (int index : {26, -1, 1000})
        EXPECT_EQ(values.get(index, 7.0), 7.0) << index;
    values.set(26, 1.0);
    values.set(-1, 1.0);
    values.add(26, 1.0);
    values.subtract(-5, 1.0);
    // This also shows that a new store holds zeros, since none of the writes above landed.
    for (int i = 0; i < AlterableValues::count; ++i)
        EXPECT_EQ(values.get(i), 0.0) << i;
}

TEST(AlterableValues, SetAddSubtract)
{
    AlterableValues values;
    values.set(25, 2.5);
    values.add(25, 1.0);
    values.subtract(25, 0.5);
    EXPECT_EQ(values.get(25), 3.0);
}

TEST(AlterableStrings, IndexesOutsideTheStore)
{
    AlterableStrings strings;
    strings.set(9, "last");
    strings.set(10, "y");
    strings.set(-1, "y");
    EXPECT_EQ(strings.get(9), "last");
    EXPECT_EQ(strings.get(10, "x"), "x");
    EXPECT_EQ(strings.get(-2, "x"), "x");
    // Slot 0 exists but was not set, so it gives its own empty string, not the default.
    EXPECT_EQ(strings.get(0, "x"), "");
}

TEST(GlobalValues, WritesGrowReadsDoNot)
{
    GlobalValues values;
    for (int i = 0; i < 17; ++i)
        values.set(i, 1.0);
    values.set(20, 5.0);
    // Writing index 20 makes 21 slots, with the skipped 17 to 19 at zero.
    EXPECT_EQ(values.size(), 21u);
    for (int i = 17; i < 20; ++i)
        EXPECT_EQ(values.get(i), 0.0);
    EXPECT_EQ(values.get(20), 5.0);
    EXPECT_EQ(values.get(40), 0.0);
    EXPECT_EQ(values.size(), 21u);
    values.add(30, 2.0);
    EXPECT_EQ(values.get(30), 2.0);
}

TEST(GlobalValues, NegativeAndAbsurdIndexesAreIgnored)
{
    GlobalValues values;
    values.set(-1, 3.0);
    // An index this large is dropped rather than grown to, so the size stays 0.
    values.set(2000000000, 3.0);
    EXPECT_EQ(values.size(), 0u);
    EXPECT_EQ(values.get(-1), 0.0);
}

TEST(GlobalStrings, WritesGrowReadsGiveEmpty)
{
    GlobalStrings strings;
    strings.set(3, "three");
    EXPECT_EQ(strings.size(), 4u);
    EXPECT_EQ(strings.get(0), "");
    EXPECT_EQ(strings.get(3), "three");
    EXPECT_EQ(strings.get(99), "");
    EXPECT_EQ(strings.get(-1), "");
    strings.set(-4, "never");
    EXPECT_EQ(strings.size(), 4u);
}

}  // namespace
