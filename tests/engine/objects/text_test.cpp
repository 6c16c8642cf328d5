/*
 * Checks a text object's paragraph lookup and collision rectangle without drawing anything, and
 * the conversion of Latin-1 bytes to UTF-8.
 */
#include "engine/objects/text.h"

#include <gtest/gtest.h>

#include "engine/graphics/font.h"

namespace {

TEST(Text, ParagraphIndexIsClampedToTheList)
{
    Text text("Sound", 0, 0, 5);
    EXPECT_EQ(text.get_paragraph(0), "");  // no paragraphs at all
    text.paragraphs = {"Sound", "Sound Volume", "Music"};
    EXPECT_EQ(text.paragraph_count(), 3);
    // With three paragraphs the valid indexes are 0 to 2, so -3 reads the first and 99 the last.
    const std::pair<int, const char*> cases[] = {{-3, "Sound"}, {0, "Sound"}, {1, "Sound Volume"}, {99, "Music"}};
    for (auto [index, expected] : cases)
        EXPECT_EQ(text.get_paragraph(index), expected) << index;
}

TEST(Text, CollidesAsItsRectangle)
{
    Text text("Caption", 10, 20, 5);
    text.width = 904, text.height = 16;
    EXPECT_TRUE(text.get_collision()->box_only);
    // Right and bottom are position plus size: 10 + 904 = 914 and 20 + 16 = 36.
    EXPECT_EQ(text.get_box(), (CollisionBox{10, 20, 914, 36}));
    EXPECT_NE(text.values, nullptr);
    EXPECT_NE(text.strings, nullptr);
    EXPECT_EQ(text.text_color, Color(255, 255, 255, 255));
}

TEST(Latin1ToUtf8, EveryByteBecomesItsCharacter)
{
    // Bytes from 0x80 up become two: 0xE9 gives 0xC0 | 3 and 0x80 | 0x29, that is C3 A9.
    const std::pair<std::string, std::string> cases[] = {
        {"Sound", "Sound"},
        {"", ""},
        {"\xC4mbiance", "\xC3\x84mbiance"},
        {"caf\xE9", "caf\xC3\xA9"},
        {"\x7F\x80\xFF", "\x7F\xC2\x80\xC3\xBF"},
    };
    for (const auto& [latin1, utf8] : cases)
        EXPECT_EQ(latin1_to_utf8(latin1), utf8);
}

}  // namespace
