// The settings menu's lines: a caption and the current value of a general option or the name of
// the key bound to a control, filled from the user settings while the game starts.
#include <gtest/gtest.h>

#include "engine/objects/text.h"
#include "tests/game/events/game_frame_test.h"

namespace {

// Runs the two loops that fill the settings menu on chosen lines and checks the text each line
// ends up with. The tests put values into the settings first, then run a loop and then read the
// line, so a value written after the loop would not show. The loops change a line only while the
// game start group is on, and the tests rely on finding it on. A value or key name that cannot be
// found shows as Error behind the caption.
constexpr int keyboard_ini_type = 4;
constexpr int settings_ini_type = 179;
constexpr int window_mode_type = 205, graphics_quality_type = 207, tutorial_type = 222;
constexpr int select_type = 209, left_type = 210, dampen_type = 219;

class SettingsTexts : public GameFrameTest {
protected:
    INI& settings() { return ini(settings_ini_type); }
    // The cast is unchecked, so the type id must belong to objects that really are Text.
    Text& line(int type_id) { return static_cast<Text&>(first(type_id)); }
};

TEST_F(SettingsTexts, GeneralOptionsShowTheirStoredValue)
{
    // The platform's default settings hold every general option.
    settings().set_group("General");
    // Only this option is changed; the other two cases read the defaults, which shows that each
    // line looks up its own item.
    settings().write_string("General", "Window Mode", "Full Screen");
    struct Case {
        int type_id;
        const char* shown;
    } cases[] = {{window_mode_type, "Window Mode: Full Screen"},
                 {graphics_quality_type, "Water Effect: High Quality"},  // the item "Graphics"
                 {tutorial_type, "Tutorial: Enabled"}};
    for (const Case& c : cases) {
        EXPECT_TRUE(frame().run_named_foreach_loop("Get General Setting", &line(c.type_id)));
        EXPECT_EQ(line(c.type_id).text, c.shown);
    }
    // With the key gone there is no value to show, but the caption has to survive.
    settings().delete_key("General", "Window Mode");
    frame().run_named_foreach_loop("Get General Setting", &line(window_mode_type));
    EXPECT_EQ(line(window_mode_type).text, "Window Mode: Error");
}

TEST_F(SettingsTexts, KeyBindingsShowTheNameOfTheirKey)
{
    settings().set_group("Controls");
    SelectionList bindings;
    // The ids run from 209 to 219, so this collects eleven lines in ascending order with the
    // dampen line last.
    for (int type_id = select_type; type_id <= dampen_type; ++type_id)
        bindings.push_back(&line(type_id));
    frame().run_foreach_loop(loop_get_keyboard_key, bindings);
    EXPECT_EQ(line(select_type).text, "Select: Enter");
    EXPECT_EQ(line(left_type).text, "Left: Left");
    EXPECT_EQ(line(dampen_type).text, "Dampen: C");
    // After the run the loop's current object is still the last one it visited.
    EXPECT_EQ(frame().foreach_object(loop_get_keyboard_key), &line(dampen_type));

    struct Case {
        const char* stored;  // nullptr: no stored code
        const char* shown;
    } cases[] = {{"90", "Left: Z"}, {"9999", "Left: Error"}, {"", "Left: Error"}, {nullptr, "Left: Error"}};
    // Code 90 has a name; an unknown code, an empty one and a deleted key have none and give the
    // same Error.
    for (const Case& c : cases) {
        if (c.stored)
            settings().write_string("Controls", "Left", c.stored);
        else
            settings().delete_key("Controls", "Left");
        frame().run_named_foreach_loop("Get Keyboard Key", &line(left_type));
        EXPECT_EQ(line(left_type).text, c.shown) << (c.stored ? c.stored : "no code");
    }
    // A control without a stored code looks the empty code up.
    ini(keyboard_ini_type).write_string("Names", "", "Unbound");
    frame().run_named_foreach_loop("Get Keyboard Key", &line(left_type));
    EXPECT_EQ(line(left_type).text, "Left: Unbound");
}

TEST_F(SettingsTexts, OutsideTheGameStartTheBodiesChangeNothing)
{
    // With the group off the loop is still found and run, hence the true result below, but its
    // body leaves the text alone.
    frame().deactivate_group(group_game_start);
    for (const char* loop : {"Get General Setting", "Get Keyboard Key"}) {
        line(window_mode_type).set_text("unchanged");
        EXPECT_TRUE(frame().run_named_foreach_loop(loop, &line(window_mode_type))) << loop;
        EXPECT_EQ(line(window_mode_type).text, "unchanged") << loop;
    }
}

TEST_F(SettingsTexts, AOneParagraphTextIsCaptionAndItemAtOnce)
{
    settings().set_group("General");
    Text& single = line(tutorial_type);
    // The single paragraph is used twice: as the caption in front and as the key looked up in the
    // settings.
    single.paragraphs = {"Edge Lines"};
    settings().write_string("General", "Edge Lines", "Disabled");
    frame().run_named_foreach_loop("Get General Setting", &single);
    EXPECT_EQ(single.text, "Edge Lines Disabled");
}

}  // namespace
