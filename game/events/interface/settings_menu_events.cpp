// The settings menu, the game's pause menu: moving the active cursor, the main menu ("Return to
// Game", "Settings", "Exit"), the list of settings pages and the chapter select. The option pages
// are in settings_pages_events.cpp. The menu reads the menu keys, which work while the player's
// keys do not.
#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/settings_menu.h"

namespace {

bool on_cursor_line(Frame& frame, int entry_type, const FrameObject* cursor)
{
    return !at_y(frame.instances_of(entry_type), cursor->y).empty();
}

}  // namespace

void Frame3::events_settings_menu()
{
    if (!run_group(group_settings_validate, &Frame3::events_settings_validate))
        return;
    if (!run_group(group_settings_main_menu, &Frame3::events_settings_main_menu))
        return;
    if (!run_group(group_settings_main_page, &Frame3::events_settings_main_page))
        return;
    if (!run_group(group_settings_general, &Frame3::events_settings_general))
        return;
    if (!run_group(group_settings_volume_value, &Frame3::events_settings_volume_value))
        return;
    if (!run_group(group_settings_volume, &Frame3::events_settings_volume))
        return;
    if (!run_group(group_settings_keyboard_layout, &Frame3::events_settings_keyboard_layout))
        return;
    if (!run_group(group_settings_key_names, &Frame3::events_settings_key_names))
        return;
    run_group(group_chapter_select, &Frame3::events_chapter_select);
}

// Up or Down moves the active cursor one line; "Validate Position" takes the move back when no
// visible entry holds the new line (and closes the page when the move went up).
void Frame3::events_settings_validate()
{
    const double move = menu_key(*this, SettingsInputVariables_247::up_down);
    if (move != -1 && move != 1)
        return;
    const SelectionList active = kept(qualifier_instances(menu_cursors), cursor_takes_input);
    if (active.empty())
        return;
    for (FrameObject* cursor : active) {
        set_value(cursor, MenuCursor::y_before_move, cursor->y);
        cursor->set_y(saturate_to_int(cursor->y + menu_line * move));
        set_value(cursor, MenuCursor::last_move, move);
    }
    run_event_loop(FastLoop::validate_position, 1, [this] { loop_validate_position(); });
}

void Frame3::events_settings_main_menu()
{
    auto* cursor = first_instance<MainMenuSelector_240>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* warning = first_instance<LosingProgress_251>(*this);
    if (!cursor || !settings || !warning)
        return;
    // The key press that opened the menu does not close it.
    if (once(*this, group_settings_main_menu, 0)) {
        clear_menu_key(*this, SettingsInputVariables_247::open_close);
        cursor->set_direction(0);
    }
    const bool select = menu_key(*this, SettingsInputVariables_247::select) == 1;
    if ((select && on_cursor_line(*this, ReturnToGame_214::type_id, cursor)) ||
        menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        cursor->set_y(saturate_to_int(value_of(cursor, MenuCursor::home_y)));
        show_layer(*this, settings_layer, false);
        restart_room_animations(*this);
        // The player's keys are read from the current group.
        settings->set_group("Controls");
        end_group(group_settings_menu);
        activate_group(group_in_room_play);
        return;
    }
    if (select && on_cursor_line(*this, Settings_215::type_id, cursor)) {
        cursor->set_direction(1);
        end_group(group_settings_main_menu);
        activate_group(group_settings_main_page);
        return;
    }
    // Leaving loses progress unless the game runs the world's default adventure, in which case
    // Exit quits at once.
    const bool on_exit = on_cursor_line(*this, Exit_248::type_id, cursor);
    const bool default_game = global_values->get(GlobalValue::default_world_mode) == 1;
    if (!on_exit && global_values->get(GlobalValue::default_world_mode) == 0)
        warning->set_visible(false);
    if (on_exit && global_values->get(GlobalValue::default_world_mode) == 0)
        warning->set_visible(true);
    if (select && on_exit && global_values->get(GlobalValue::default_world_mode) == 0) {
        warning->set_visible(false);
        global_values->set(GlobalValue::script_success, 0);
        cursor->set_direction(1);
        activate_group(group_chapter_select);
        end_group(group_settings_main_menu);
        return;
    }
    if (select && on_exit && default_game)
        quit = true;
}

void Frame3::events_settings_main_page()
{
    auto* cursor = first_instance<SettingsSelector_241>(*this);
    if (!cursor)
        return;
    if (once(*this, group_settings_main_page, 0)) {
        clear_menu_key(*this, SettingsInputVariables_247::select);
        make_cursor_active(cursor);
        show_all(qualifier_instances(main_page_entries), true);
    }
    if (menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        show_all(qualifier_instances(main_page_entries), false);
        park_cursor(cursor);
        activate_group(group_settings_main_menu);
        end_group(group_settings_main_page);
        return;
    }
    // The page list stays shown, the chosen page highlighted, while an option page is open.
    const bool select = menu_key(*this, SettingsInputVariables_247::select) == 1;
    const std::pair<int, Frame3Group> pages[] = {{GeneralSettings_216::type_id, group_settings_general},
                                                 {VolumeSettings_217::type_id, group_settings_volume_value},
                                                 {KeyboardSettings_218::type_id, group_settings_keyboard_layout}};
    for (const auto& [entry, page] : pages)
        if (select && on_cursor_line(*this, entry, cursor)) {
            cursor->set_direction(1);
            activate_group(page);
            end_group(group_settings_main_page);
            return;
        }
}

void Frame3::events_chapter_select()
{
    auto* cursor = first_instance<SettingsSelector_241>(*this);
    auto* world = first_instance<WorldIni_2>(*this);
    if (!cursor || !world)
        return;
    if (once(*this, group_chapter_select, 0)) {
        show_all(qualifier_instances(chapter_entries), true);
        clear_menu_key(*this, SettingsInputVariables_247::select);
        make_cursor_active(cursor);
    }
    if (menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        show_all(qualifier_instances(chapter_entries), false);
        park_cursor(cursor);
        activate_group(group_settings_main_menu);
        end_group(group_chapter_select);
        return;
    }
    const bool select = menu_key(*this, SettingsInputVariables_247::select) == 1;
    // The game starts again in the world's default adventure, through the frame "Jump To Game".
    if (select && on_cursor_line(*this, ChapterSelect_249::type_id, cursor)) {
        global_strings->set(GlobalString::adventure, world->read_current_string("Default Adventure", ""));
        global_strings->set(GlobalString::game_mode, world->read_current_string("Return Game Mode", ""));
        next_frame = 4;
    }
    if (select && on_cursor_line(*this, ExitGame_250::type_id, cursor))
        quit = true;
}
