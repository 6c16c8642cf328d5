// The demo's keys as its README tells them, tried in a game resumed at the switchworks' sign:
// Keypad Enter reads the sign as Enter does; A, D and W walk and jump as Left, Right and Up do,
// and S dampens as Down does, while Space and C do nothing. In the settings menu the Layout entry
// turns on the Advanced layout, where Space jumps and C dampens and Up and Down do neither; a
// key entry takes the next key pressed, and R puts it back on its default. Esc, Exit quits the
// demo's own game at once, and so does closing the window.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/play/play_session.h"

namespace {

constexpr int switchworks_x = 2, sign_column = 2, floor_row = 15;
// The top speeds of the ground, in hundredths of a pixel per tick: walking, and dampened.
constexpr double walk_top_speed = 400, dampened_top_speed = 200;
// Held this long from a stand, a walk reaches its top speed.
constexpr int ticks_to_top_speed = 11;

class KeysJourney : public ResumedPlay {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(play_at(switchworks_x, sign_column, floor_row));
        floor_y_ = play_->player()->y;
    }

    double speed() const { return value_of(play_->player(), Quobb_52::speed_x); }
    // The keys held together from a stand until the walk is at its top speed; the speed then.
    double speed_holding(const std::vector<int>& keys)
    {
        play_->tick_until([&] { return speed() == 0; }, 60);
        for (int key : keys)
            play_->hold(key);
        play_->ticks(ticks_to_top_speed);
        const double reached = speed();
        for (int key : keys)
            play_->release(key);
        return reached;
    }
    // How high Quobb rises after the key is pressed, in pixels.
    int rise_after_pressing(int key)
    {
        play_->tick_until([&] { return play_->player()->y == floor_y_; }, 120);
        play_->tap(key);
        int highest = floor_y_;
        for (int tick = 0; tick < 40; ++tick) {
            play_->tick();
            highest = std::min(highest, play_->player()->y);
        }
        return floor_y_ - highest;
    }
    // Esc, Settings, Keyboard: the keyboard page, its cursor on Layout.
    void open_the_keyboard_page()
    {
        play_->press_menu_keys({"Open and Close", "Down", "Select", "Down", "Down", "Select"});
    }
    void back_to_the_game() { play_->press_menu_keys({"Open and Close", "Open and Close", "Open and Close"}); }
    std::string stored(const std::string& key) const
    {
        return first_instance<SettingsIni_192>(play_->game_frame())->read_string("Controls", key, "");
    }

    int floor_y_ = 0;
};

TEST_F(KeysJourney, PartnersLayoutsAChangedKeyAndExitWorkAsTheReadmeTells)
{
    PlaySession& play = *play_;
    // Keypad Enter reads the sign, line after line.
    const int keypad_enter = play.key_named("Keypad Enter");
    ASSERT_NE(keypad_enter, -1);
    play.tap(keypad_enter);
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_dialog_popup); }, 60)) << "the sign was not read";
    for (int line = 0; line < 8 && play.group_on(group_dialog); ++line) {
        play.ticks(30);
        play.tap(keypad_enter);
        play.tick_until([&] { return play.group_on(group_dialog_popup) || !play.group_on(group_dialog); }, 60);
    }
    EXPECT_THAT(play.trace(), testing::Contains(testing::HasSubstr("hook dialog_complete Signs Switchworks")));
    ASSERT_TRUE(play.tick_until([&] { return play.group_on(group_in_room_play); }, 60));

    // The partners of the arrow keys, in the Simple layout. Each walk right is undone by one to
    // the left, which keeps Quobb between the sign and the lever.
    const int a = play.key_named("A"), d = play.key_named("D"), w = play.key_named("W"), s = play.key_named("S");
    const int left = play.control_key("Left"), right = play.control_key("Right");
    const int up = play.control_key("Up"), down = play.control_key("Down");
    EXPECT_EQ(speed_holding({d}), walk_top_speed) << "D walks right";
    EXPECT_EQ(speed_holding({a}), -walk_top_speed) << "A walks left";
    EXPECT_EQ(speed_holding({d, s}), dampened_top_speed) << "S dampens";
    EXPECT_EQ(speed_holding({left, down}), -dampened_top_speed) << "Down dampens";
    EXPECT_GT(rise_after_pressing(w), 40) << "W jumps";
    const int space = play.key_named("Space"), c = play.key_named("C");
    EXPECT_EQ(rise_after_pressing(space), 0) << "Space jumps in the Simple layout";
    EXPECT_EQ(speed_holding({right, c}), walk_top_speed) << "C dampens in the Simple layout";
    speed_holding({left});

    // The Advanced layout: Space jumps and C dampens; Up and Down no longer do.
    open_the_keyboard_page();
    play.press_menu_keys({"Select"});
    EXPECT_EQ(stored("Layout"), "Advanced");
    back_to_the_game();
    ASSERT_TRUE(play.group_on(group_in_room_play));
    EXPECT_EQ(rise_after_pressing(up), 0) << "Up jumps in the Advanced layout";
    EXPECT_GT(rise_after_pressing(space), 40) << "Space does not jump";
    EXPECT_EQ(speed_holding({right, down}), walk_top_speed) << "Down dampens in the Advanced layout";
    EXPECT_EQ(speed_holding({left, c}), -dampened_top_speed) << "C does not dampen";

    // Right changed to L, and put back with R.
    const int l = play.key_named("L");
    open_the_keyboard_page();
    play.press_menu_keys({"Down", "Down", "Down", "Select"});  // past Select and Left to Right
    play.tap(l);
    play.ticks(3);
    EXPECT_EQ(stored("Right"), std::to_string(l));
    back_to_the_game();
    EXPECT_EQ(speed_holding({l}), walk_top_speed) << "L does not walk right";
    EXPECT_EQ(speed_holding({right}), 0) << "the old key still walks right";
    speed_holding({left});
    open_the_keyboard_page();
    play.press_menu_keys({"Down", "Down", "Down", "Reset Key"});
    EXPECT_EQ(stored("Right"), std::to_string(right));
    back_to_the_game();
    EXPECT_EQ(speed_holding({right}), walk_top_speed) << "Right does not walk right again";
    speed_holding({left});
    EXPECT_EQ(play.room(), "2,0");
    EXPECT_THAT(play.lines_with("hook sprite_greyswitch_pressed"), testing::IsEmpty()) << "walked onto the lever";

    // Esc, Exit: the demo's own game quits at once.
    EXPECT_FALSE(play.game_frame().quit);
    play.press_menu_keys({"Open and Close", "Down", "Down", "Select"});
    EXPECT_TRUE(play.game_frame().quit);
}

// The window's close button ends the game's main loop, as Exit would, though nothing quit the
// game frame; the loop's end closes the sound.
TEST_F(KeysJourney, ClosingTheWindowEndsTheMainLoop)
{
    GameManager& game = play_->run().manager();
    play_->close_window();
    game.run();
    EXPECT_FALSE(play_->game_frame().quit);
    EXPECT_EQ(game.media, nullptr);
}

}  // namespace
