// The controls turn the stored key settings, the second keys of the keyboard file and the keys of
// the tick into the input values.
#include <gmock/gmock.h>

#include <map>
#include <set>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

namespace {

// Stored keys: printable keys as their character, special keys from 256.
constexpr int key_a = 'A', key_d = 'D', key_w = 'W', key_s = 'S', key_z = 'Z', key_p = 'P', key_t = 'T';
constexpr int key_space = ' ', arrow_left = 263, arrow_right = 262, arrow_up = 265, key_enter = 257;

// One run of the controls: the keys that are down, the keys that went down in this tick, and the
// values expected in each holder by index. Held and pressed are separate inputs, so a row can have
// one without the other.
struct ControlsCase {
    const char* name;
    const char* layout;
    std::set<int> held;
    std::set<int> pressed;
    std::map<int, double> game;  // expected values of the game input; all others 0
    std::map<int, double> menu;  // expected values of the menu input; all others 0
    const char* settings_group = "Controls";
};

// Game values 0 and 1 are the horizontal direction held and pressed, 2 and 3 the vertical one: -1
// is left or up, 1 is right or down. With W and S both held, value 2 is 1, so down wins over up.
// In the menu, values 0 to 2 come from pressed keys and value 5 from held ones, which is why a
// held left arrow shows up there too.
const ControlsCase controls_cases[] = {
    {"stored key", "Simple", {key_a}, {}, {{0, -1}}, {}},
    {"its second key", "Simple", {arrow_left}, {}, {{0, -1}}, {{5, -1}}},
    {"both keys of a game key", "Simple", {key_a, arrow_left}, {}, {{0, -1}}, {{5, -1}}},
    {"right wins over left", "Advanced", {key_a, key_d}, {}, {{0, 1}}, {}},
    {"a key without a second key", "Simple", {arrow_right}, {}, {}, {{5, 1}}},
    {"pressed sets held's partner value", "Simple", {}, {key_d}, {{1, 1}}, {}},
    {"simple layout: up jumps", "Simple", {key_w}, {key_w}, {{2, -1}, {3, -1}, {6, 1}, {7, 1}}, {}},
    {"simple layout: down dampens", "Simple", {key_s}, {key_s}, {{2, 1}, {3, 1}, {4, 1}, {5, 1}}, {}},
    {"advanced layout: own jump key", "Advanced", {key_space}, {key_space}, {{6, 1}, {7, 1}, {16, 1}, {17, 1}}, {}},
    {"advanced layout: own dampen key", "Advanced", {key_z, key_w}, {key_z}, {{2, -1}, {4, 1}, {5, 1}}, {}},
    {"unknown layout: no jump, no dampen", "Other", {key_w, key_s, key_space, key_z}, {key_w, key_space},
     {{2, 1}, {3, -1}}, {}},
    {"power and transform", "Simple", {key_p, key_t}, {key_p, key_t}, {{8, 1}, {9, 1}, {10, 1}, {11, 1}}, {}},
    {"menu keys", "Simple", {}, {arrow_up, key_enter, arrow_right}, {}, {{0, 1}, {1, -1}, {2, 1}}},
    {"another settings page: only the menu keys", "Simple", {key_a, key_w}, {arrow_up}, {}, {{1, -1}}, "General"},
};

// The controls of a room in play, run on their own with the keys of a case.
class Controls : public RoomPlayTest {
protected:
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        INI& settings = ini(SettingsIni_192::type_id);
        const std::map<std::string, int> keys = {{"Left", key_a},   {"Right", key_d},     {"Up", key_w},
                                                 {"Down", key_s},   {"Jump", key_space},  {"Dampen", key_z},
                                                 {"Power", key_p},  {"Transform", key_t}, {"Select", 'E'},
                                                 {"Inventory", 'I'}, {"Quick Map", 'M'}};
        for (const auto& [name, code] : keys)
            settings.write_number("Controls", name, code);
        INI& keyboard = ini(KeyboardIni_5::type_id);
        // Dropping the group first leaves A with the left arrow as the one second key. The right
        // arrow must have no effect in the game, which an alias already in the file could spoil.
        keyboard.delete_group("Aliases");
        keyboard.write_number("Aliases", std::to_string(key_a), arrow_left);
        const std::map<std::string, int> menu = {{"Left", arrow_left}, {"Right", arrow_right}, {"Up", arrow_up},
                                                 {"Down", 264},        {"Select", key_enter},   {"Open and Close", 256},
                                                 {"Reset Key", 'R'}};
        for (const auto& [name, code] : menu)
            keyboard.write_number("Menu Keys", name, code);
    }

    void run(const ControlsCase& c)
    {
        INI& settings = ini(SettingsIni_192::type_id);
        // The game keys count only while the settings stand on the Controls page, as the row with
        // General shows. The layout is written by naming its group, whichever page is selected.
        settings.set_group(c.settings_group);
        settings.write_string("Controls", "Layout", c.layout);
        // The function keeps its own copy of the held keys, so it does not depend on the case
        // after this call.
        frame().key_held = [held = c.held](int key) { return held.count(key) > 0; };
        frame().keys_pressed.fill(0);
        for (int key : c.pressed)
            frame().keys_pressed[key] = 1;
        // Both holders start from 0, so that a value left by an earlier row cannot pass for one
        // set by this run.
        for (FrameObject* holder : {&first(InputVariables_50::type_id), &first(SettingsInputVariables_247::type_id)})
            for (int i = 0; i < 26; ++i)
                set_value(holder, i, 0);
        frame().run_group(group_controls, &Frame3::events_controls);
    }

    // An index missing from the map must be 0, so a key that sets an extra value fails the row
    // just as a missing value does.
    static void expect_values(FrameObject& holder, int count, const std::map<int, double>& expected)
    {
        for (int i = 0; i < count; ++i) {
            const auto found = expected.find(i);
            EXPECT_EQ(value_of(&holder, i), found == expected.end() ? 0.0 : found->second) << "value " << i;
        }
    }
};

TEST_F(Controls, KeysBecomeInputValues)
{
    for (const ControlsCase& c : controls_cases) {
        SCOPED_TRACE(c.name);
        run(c);
        expect_values(first(InputVariables_50::type_id), 20, c.game);
        expect_values(first(SettingsInputVariables_247::type_id), 6, c.menu);
        // Both alias groups must be off once the controls have run.
        EXPECT_FALSE(frame().flag_is_set(group_up_down_aliases));
        EXPECT_FALSE(frame().flag_is_set(group_jump_dampen_aliases));
    }
}

// The first case holds A, which gives value 0 a -1 when the controls are free; with the block set,
// the empty map demands 0 throughout. The block has to come before run, which carries out the
// controls at once.
TEST_F(Controls, BlockedPlayerControlsSetNothing)
{
    call("f.control_block()");
    run(controls_cases[0]);
    expect_values(first(InputVariables_50::type_id), 20, {});
}

}  // namespace
