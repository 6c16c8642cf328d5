// The settings menu's lines: a caption and the current value of a general option or the name of
// the key bound to a control, filled from the user settings while the game starts. A test stores
// the settings it is about and loads the adventure again, as the scripts do, so that the game
// frame starts anew and its game start lays the lines out from them.
#include <gtest/gtest.h>

#include <string>

#include "engine/objects/text.h"
#include "tests/game/events/game_frame_test.h"

namespace {

constexpr int keyboard_ini_type = 4;
constexpr int settings_ini_type = 179;
constexpr int window_mode_type = 205, graphics_quality_type = 207, tutorial_type = 222;
constexpr int select_type = 209, left_type = 210, dampen_type = 219;
constexpr int game_frame = 2, jump_to_game_frame = 4;

class SettingsTexts : public GameFrameTest {
protected:
    INI& settings() { return ini(settings_ini_type); }
    Text& line(int type_id) { return static_cast<Text&>(first(type_id)); }

    // The game frame entered again and started; its game start runs in the next pass.
    void enter_game_frame_again()
    {
        call("f.game_load('Game', 'Main')");
        ASSERT_TRUE(game->run_until_frame(jump_to_game_frame, 2)) << game->output();
        ASSERT_TRUE(game->run_until_frame(game_frame, 60)) << game->output();
    }
    void start_game_again()
    {
        ASSERT_NO_FATAL_FAILURE(enter_game_frame_again());
        game->pass();
        ASSERT_FALSE(frame().group_is_on(group_game_start));
    }
};

TEST_F(SettingsTexts, GeneralOptionsShowTheirStoredValue)
{
    // The platform's default settings hold every general option; two of them changed.
    settings().write_string("General", "Graphics", "Normal");
    settings().write_string("General", "Tutorial", "Disabled");
    ASSERT_NO_FATAL_FAILURE(start_game_again());
    struct Case {
        int type_id;
        const char* shown;
    } cases[] = {{window_mode_type, "Window Mode: Windowed"},
                 {graphics_quality_type, "Water Effect: Normal"},  // the item "Graphics"
                 {tutorial_type, "Tutorial: Disabled"}};
    for (const Case& c : cases)
        EXPECT_EQ(line(c.type_id).text, c.shown);

    settings().delete_key("General", "Window Mode");
    ASSERT_NO_FATAL_FAILURE(start_game_again());
    EXPECT_EQ(line(window_mode_type).text, "Window Mode: Error");
}

TEST_F(SettingsTexts, KeyBindingsShowTheNameOfTheirKey)
{
    // The game start has laid the lines out from the platform's default bindings.
    EXPECT_EQ(line(select_type).text, "Select: Enter");
    EXPECT_EQ(line(left_type).text, "Left: Left");
    EXPECT_EQ(line(dampen_type).text, "Dampen: C");
    EXPECT_EQ(frame().foreach_object(loop_get_keyboard_key), &line(dampen_type));

    struct Case {
        const char* stored;  // nullptr: no stored code
        const char* shown;
    } cases[] = {{"90", "Left: Z"}, {"9999", "Left: Error"}, {"", "Left: Error"}, {nullptr, "Left: Error"}};
    for (const Case& c : cases) {
        if (c.stored)
            settings().write_string("Controls", "Left", c.stored);
        else
            settings().delete_key("Controls", "Left");
        ASSERT_NO_FATAL_FAILURE(start_game_again());
        EXPECT_EQ(line(left_type).text, c.shown) << (c.stored ? c.stored : "no code");
    }
    // A control without a stored code looks the empty code up.
    ini(keyboard_ini_type).write_string("Names", "", "Unbound");
    ASSERT_NO_FATAL_FAILURE(start_game_again());
    EXPECT_EQ(line(left_type).text, "Left: Unbound");
}

TEST_F(SettingsTexts, OutsideTheGameStartTheBodiesChangeNothing)
{
    ASSERT_FALSE(frame().group_is_on(group_game_start));  // the game start is over
    for (const char* loop : {"Get General Setting", "Get Keyboard Key"}) {
        line(window_mode_type).set_text("unchanged");
        EXPECT_TRUE(frame().run_named_foreach_loop(loop, &line(window_mode_type))) << loop;
        EXPECT_EQ(line(window_mode_type).text, "unchanged") << loop;
    }
}

TEST_F(SettingsTexts, AOneParagraphTextIsCaptionAndItemAtOnce)
{
    settings().write_string("General", "Edge Lines", "Disabled");
    ASSERT_NO_FATAL_FAILURE(enter_game_frame_again());
    line(tutorial_type).paragraphs = {"Edge Lines"};
    game->pass();
    EXPECT_EQ(line(tutorial_type).text, "Edge Lines Disabled");
}

}  // namespace
