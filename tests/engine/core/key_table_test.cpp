/*
 * Checks the translation between GLFW key codes and the stored key numbers in both directions. The
 * lookup that names a key is passed in as a function, so a test can imitate a keyboard layout
 * without a real keyboard. Special keys have fixed numbers, while printable keys take the
 * character their name gives, or the US position when there is no usable name.
 */
#include "engine/core/key_table.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <map>

namespace {

// Names no key at all, so printable keys fall back to their US position.
const char* no_names(int)
{
    return nullptr;
}

// A German layout: Y and Z swapped, umlauts on the US semicolon, apostrophe and bracket keys.
const char* german_names(int glfw_key)
{
    // The keypad's 1 has a name here as well, which lets a test show that the name does not turn
    // it into the digit key.
    static const std::map<int, const char*> names = {
        {GLFW_KEY_Y, "z"}, {GLFW_KEY_Z, "y"}, {GLFW_KEY_SEMICOLON, "\xC3\xB6"},
        {GLFW_KEY_APOSTROPHE, "\xC3\xA4"}, {GLFW_KEY_LEFT_BRACKET, "\xC3\xBC"}, {GLFW_KEY_MINUS, "\xC3\x9F"},
        {GLFW_KEY_A, "a"}, {GLFW_KEY_KP_1, "1"}, {GLFW_KEY_WORLD_1, "<"}, {GLFW_KEY_GRAVE_ACCENT, "^"},
    };
    auto found = names.find(glfw_key);
    return found == names.end() ? nullptr : found->second;
}

TEST(KeyTable, SpecialKeysKeepTheirStoredNumbers)
{
    // A stored value of -1 means that the key has no number. GLFW_KEY_WORLD_1 has none without a
    // name, but becomes '<' under german_names.
    struct Case {
        int glfw_key, stored;
    } cases[] = {{GLFW_KEY_ESCAPE, 257}, {GLFW_KEY_F1, 258},   {GLFW_KEY_F25, 282},         {GLFW_KEY_UP, 283},
                 {GLFW_KEY_DOWN, 284},   {GLFW_KEY_LEFT, 285}, {GLFW_KEY_RIGHT, 286},       {GLFW_KEY_ENTER, 294},
                 {GLFW_KEY_KP_0, 302},   {GLFW_KEY_KP_ENTER, 318}, {GLFW_KEY_MENU, 325},     {GLFW_KEY_SPACE, 32},
                 {GLFW_KEY_A, 'A'},      {GLFW_KEY_0, '0'},    {GLFW_KEY_PRINT_SCREEN, -1}, {GLFW_KEY_UNKNOWN, -1},
                 {GLFW_KEY_WORLD_1, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(stored_key_from_glfw(c.glfw_key, no_names), c.stored) << c.glfw_key;
}

TEST(KeyTable, EveryStoredCodeRoundTrips)
{
    for (auto layout : {&no_names, &german_names}) {
        KeyNameLookup names = *layout;
        int reachable = 0;
        // The range runs past both ends of the valid codes, so the rejection of negative and too
        // large numbers is covered too.
        for (int stored = -5; stored <= 400; ++stored) {
            int glfw_key = glfw_key_from_stored(stored, names);
            if (stored < 0 || stored > stored_key_last) {
                EXPECT_EQ(glfw_key, -1) << stored;
                continue;
            }
            if (stored > stored_key_special) {
                EXPECT_NE(glfw_key, -1) << "every special key has a key: " << stored;
            }
            // A printable code may have no key on a layout, as ';' has none on the German one, so
            // it is skipped and not counted as a failure.
            if (glfw_key == -1)
                continue;
            ++reachable;
            EXPECT_EQ(stored_key_from_glfw(glfw_key, names), stored) << stored;
        }
        // Keeps the test from passing with nearly every code skipped.
        EXPECT_GE(reachable, 70 + 47);
    }
}

TEST(KeyTable, PrintableKeysFollowTheLayout)
{
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_Y, german_names), 'Z');
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_Z, german_names), 'Y');
    // The name's bytes C3 A4 decode to 0xE4, whose upper case in Latin-1 is 0xC4.
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_APOSTROPHE, german_names), 0xC4);  // Ä
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_MINUS, german_names), 0xDF);       // ß has no upper case in Latin-1
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_WORLD_1, german_names), '<');
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_KP_1, german_names), 303);  // the keypad stays special
    EXPECT_EQ(glfw_key_from_stored('Z', german_names), GLFW_KEY_Y);
    EXPECT_EQ(glfw_key_from_stored(0xD6, german_names), GLFW_KEY_SEMICOLON);
    EXPECT_EQ(glfw_key_from_stored(';', german_names), -1);  // no key types it on this layout
}

TEST(KeyTable, NamesOutsideLatinOneFallBackToTheUsPosition)
{
    // These two bytes are one character, U+0439, which lies above the 0xFF that Latin-1 ends at.
    auto cyrillic = [](int glfw_key) -> const char* { return glfw_key == GLFW_KEY_Q ? "\xD0\xB9" : nullptr; };
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_Q, cyrillic), 'Q');
    // Two characters can't stand for one key code, so the name is ignored.
    auto several = [](int) -> const char* { return "ab"; };
    EXPECT_EQ(stored_key_from_glfw(GLFW_KEY_Q, several), 'Q');
}

}  // namespace
