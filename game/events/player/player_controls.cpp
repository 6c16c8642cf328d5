// The controls: the keys of the tick become the input values that every later event reads.
// Game actions use the key codes stored in the settings, each with an optional second key from
// the keyboard file; menu actions use fixed keys of the keyboard file. The events only ever set
// values (the later of a pair wins); the end of the tick clears them during running play.
#include "engine/data/ini_values.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

// A game key: the value it sets while held and the one it sets in the tick it is pressed.
struct GameKey {
    const char* name;
    int held_value;
    int pressed_value;
    double amount;
};

// In event order: the held events run first, then the pressed ones, both in this order.
using Input = InputVariables_50;
constexpr GameKey game_keys[] = {
    {"Left", Input::horizontal_held, Input::horizontal_pressed, -1},
    {"Right", Input::horizontal_held, Input::horizontal_pressed, 1},
    {"Up", Input::vertical_held, Input::vertical_pressed, -1},
    {"Down", Input::vertical_held, Input::vertical_pressed, 1},
    {"Select", Input::select_held, Input::select_pressed, 1},
    {"Inventory", Input::inventory_held, Input::inventory_pressed, 1},
    {"Quick Map", Input::quick_map_held, Input::quick_map_pressed, 1},
    {"Transform", Input::transform_held, Input::transform_pressed, 1},
    {"Power", Input::power_held, Input::power_pressed, 1},
};

// A menu key sets one value of the menu input holder; a few are read held, the rest pressed.
struct MenuKey {
    const char* name;
    bool held;
    int value;
    double amount;
};

using MenuInput = SettingsInputVariables_247;
constexpr MenuKey menu_keys[] = {
    {"Left", true, MenuInput::left_right_held, -1},  {"Right", true, MenuInput::left_right_held, 1},
    {"Left", false, MenuInput::left_right, -1},      {"Right", false, MenuInput::left_right, 1},
    {"Up", false, MenuInput::up_down, -1},           {"Down", false, MenuInput::up_down, 1},
    {"Select", false, MenuInput::select, 1},         {"Open and Close", false, MenuInput::open_close, 1},
    {"Reset Key", false, MenuInput::reset_key, 1},
};

// The state of the stored keys in this tick.
class ControlKeys {
public:
    explicit ControlKeys(Frame3& frame)
        : frame_(frame), settings_(first_instance<SettingsIni_192>(frame)),
          keyboard_(first_instance<KeyboardIni_5>(frame))
    {
    }

    // A game key counts when its stored key or that key's second key does.
    bool held(const char* name) const
    {
        const int code = game_key(name);
        return frame_.key_held(code) || frame_.key_held(second_key(code));
    }
    bool pressed(const char* name) const
    {
        const int code = game_key(name);
        return frame_.key_pressed_this_tick(code) || frame_.key_pressed_this_tick(second_key(code));
    }
    bool menu(const MenuKey& key) const
    {
        const int code = keyboard_ ? saturate_to_int(keyboard_->read_number("Menu Keys", key.name, 0)) : 0;
        return key.held ? frame_.key_held(code) : frame_.key_pressed_this_tick(code);
    }
    std::string layout() const { return settings_ ? settings_->read_current_string("Layout", "") : ""; }

private:
    int game_key(const char* name) const { return settings_ ? saturate_to_int(settings_->read_current_number(name, 0)) : 0; }
    int second_key(int code) const
    {
        return keyboard_ ? saturate_to_int(keyboard_->read_number("Aliases", number_to_string(code), -1)) : -1;
    }

    Frame3& frame_;
    INI* settings_;
    INI* keyboard_;
};

void set_input(Frame3& frame, int index, double amount)
{
    if (auto* input = first_instance<InputVariables_50>(frame))
        set_value(input, index, amount);
}

}  // namespace

void Frame3::events_controls()
{
    run_group(group_player_controls, &Frame3::events_player_controls);
}

void Frame3::events_player_controls()
{
    const ControlKeys keys(*this);
    for (const GameKey& key : game_keys)
        if (keys.held(key.name))
            set_input(*this, key.held_value, key.amount);
    for (const GameKey& key : game_keys)
        if (keys.pressed(key.name))
            set_input(*this, key.pressed_value, key.amount);
    auto* menu_input = first_instance<SettingsInputVariables_247>(*this);
    for (const MenuKey& key : menu_keys)
        if (menu_input && keys.menu(key))
            set_value(menu_input, key.value, key.amount);

    if (keys.layout() == "Simple")
        activate_group(group_up_down_aliases);
    if (!run_group(group_up_down_aliases, &Frame3::events_up_down_aliases))
        return;
    if (keys.layout() == "Advanced")
        activate_group(group_jump_dampen_aliases);
    run_group(group_jump_dampen_aliases, &Frame3::events_jump_dampen_aliases);
}

// The simple layout: up jumps and down dampens.
void Frame3::events_up_down_aliases()
{
    const ControlKeys keys(*this);
    if (keys.held("Up"))
        set_input(*this, Input::jump_held, 1);
    if (keys.held("Down"))
        set_input(*this, Input::dampen_held, 1);
    if (keys.pressed("Up"))
        set_input(*this, Input::jump_pressed, 1);
    if (keys.pressed("Down"))
        set_input(*this, Input::dampen_pressed, 1);
    end_group(group_up_down_aliases);
}

// The advanced layout: keys of their own for jumping and dampening.
void Frame3::events_jump_dampen_aliases()
{
    const ControlKeys keys(*this);
    if (keys.held("Jump")) {
        set_input(*this, Input::jump_held, 1);
        set_input(*this, Input::jump_key_held, 1);
    }
    if (keys.held("Dampen"))
        set_input(*this, Input::dampen_held, 1);
    if (keys.pressed("Jump")) {
        set_input(*this, Input::jump_pressed, 1);
        set_input(*this, Input::jump_key_pressed, 1);
    }
    if (keys.pressed("Dampen"))
        set_input(*this, Input::dampen_pressed, 1);
    end_group(group_jump_dampen_aliases);
}
