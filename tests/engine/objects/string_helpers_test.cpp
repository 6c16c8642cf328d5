/*
 * Runs the string helpers on short literals, mostly with starts and lengths beyond the text, which
 * must give clipped or empty strings, or -1 from a search.
 */
#include "engine/objects/string_helpers.h"

#include <gtest/gtest.h>

namespace {

TEST(StringHelpers, Slice)
{
    struct Case {
        // A negative start counts from the end and a negative length runs to it: -2 in six
        // characters is 4, giving "ef", while -20 stops at 0.
        int start, length;
        const char* result;
    } cases[] = {{-2, -1, "ef"}, {1, 3, "bcd"}, {0, -1, "abcdef"}, {4, 10, "ef"},
                 {-20, 2, "ab"}, {9, 2, ""}, {6, 1, ""}};
    for (const Case& c : cases)
        EXPECT_EQ(string_slice("abcdef", c.start, c.length), c.result) << c.start << ", " << c.length;
}

TEST(StringHelpers, SafeSubstring)
{
    EXPECT_EQ(safe_substring("abc", 3, 1), "");
    EXPECT_EQ(safe_substring("abc", 4, 1), "");
    // A negative start gives nothing here, where string_slice counts from the end.
    EXPECT_EQ(safe_substring("abc", -1, 1), "");
    EXPECT_EQ(safe_substring("abc", 1, 5), "bc");
    EXPECT_EQ(safe_substring("abc", 0, -1), "abc");
}

TEST(StringHelpers, FindLengthLeftLower)
{
    EXPECT_EQ(string_find("abcabc", "b", 3), 4);
    EXPECT_EQ(string_find("abcabc", "x", 0), -1);
    EXPECT_EQ(string_find("abcabc", "a", 99), -1);
    EXPECT_EQ(string_find("abcabc", "a", -1), -1);
    EXPECT_EQ(string_length("abc"), 3);
    EXPECT_EQ(string_left("abc", 2), "ab");
    EXPECT_EQ(string_left("abc", 10), "abc");
    EXPECT_EQ(string_left("abc", -1), "");
    EXPECT_EQ(to_lower_copy("AbC\xC4"), "abc\xC4");  // bytes above 127 are left alone
}

}  // namespace
