// The settings menu's option pages: the general page (tutorial, window mode, edge lines, water
// effect), the volume page (four bars whose knobs Left and Right move) and the keyboard page
// (layout and eleven key bindings, with the capture of a new key). Every change is saved to the
// user settings file at once.
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/settings_menu.h"
#include "game/events/sound/sound_system.h"

namespace {

constexpr int edge_markers[] = {TopEdgeMarker_198::type_id, LeftEdgeMarker_199::type_id,
                                BottomEdgeMarker_200::type_id, RightEdgeMarker_201::type_id, 0};

// The name of a stored key code, from the keyboard file's "Names".
std::string key_name(Frame& frame, const std::string& code, const std::string& fallback)
{
    auto* keyboard = first_instance<KeyboardIni_5>(frame);
    return keyboard ? keyboard->read_string("Names", code, fallback) : fallback;
}

// Hides a page's cursor, makes it inactive and puts it back on its home line.
void leave_page(FrameObject* cursor, const SelectionList& page)
{
    park_cursor(cursor);
    show_all(page, false);
}

}  // namespace

void Frame3::events_settings_general()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* restart_hint = first_instance<RestartTheGameForWindowModeChange_222>(*this);
    if (!cursor || !settings || !restart_hint)
        return;
    if (once(*this, group_settings_general, 0)) {
        clear_menu_key(*this, SettingsInputVariables_247::select);
        make_cursor_active(cursor);
        show_all(qualifier_instances(general_entries), true);
        settings->set_group("General");
    }
    if (menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        leave_page(cursor, qualifier_instances(general_entries));
        restart_hint->set_visible(false);
        // Applies the page's settings and returns to the page list, in this tick.
        activate_group(group_settings_graphics);
    }
    if (!run_group(group_settings_graphics, &Frame3::events_settings_graphics))
        return;
    // The window mode is read only when the window opens.
    restart_hint->set_visible(false);
    if (!at_y(type_instances<WindowMode_219>(*this), cursor->y).empty())
        restart_hint->set_visible(true);
    if (menu_key(*this, SettingsInputVariables_247::select) == 1)
        if (Text* entry = entry_on_line(*this, general_entries, cursor->y))
            run_event_loop(FastLoop::find_current_setting, entry->paragraph_count() - 2,
                           [this] { loop_find_current_setting(); });
}

// Applies the general page when it is left: edge lines, the tutorial and the water effect.
void Frame3::events_settings_graphics()
{
    auto* settings = first_instance<SettingsIni_192>(*this);
    if (!settings)
        return;
    const SelectionList edges = qualifier_instances(edge_markers);
    show_all(edges, false);
    if (settings->read_current_string("Edge Lines", "") == "Enabled")
        show_all(edges, true);
    global_strings->set(GlobalString::tutorial, settings->read_current_string("Tutorial", ""));
    global_values->set(GlobalValue::high_quality_graphics, 0);
    if (settings->read_current_string("Graphics", "") == "High Quality")
        global_values->set(GlobalValue::high_quality_graphics, 1);
    activate_group(group_settings_main_page);
    end_group(group_settings_general);
    end_group(group_settings_graphics);
}

// Choosing a volume line.
void Frame3::events_settings_volume_value()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    if (!cursor || !settings)
        return;
    auto volume_page = [this] {
        SelectionList page = qualifier_instances(volume_labels);
        for (FrameObject* object : qualifier_instances(volume_bars_and_knobs))
            page.push_back(object);
        return page;
    };
    if (once(*this, group_settings_volume_value, 0)) {
        clear_menu_key(*this, SettingsInputVariables_247::select);
        make_cursor_active(cursor);
        show_all(volume_page(), true);
        settings->set_group("Sound");
    }
    if (menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        leave_page(cursor, volume_page());
        activate_group(group_settings_main_page);
        end_group(group_settings_volume_value);
        return;
    }
    if (menu_key(*this, SettingsInputVariables_247::select) == 1 && !at_y(type_instances<VolumeBackground_243>(*this), cursor->y).empty()) {
        cursor->set_direction(1);
        end_group(group_settings_volume_value);
        activate_group(group_settings_volume);
    }
}

// Adjusting a volume: Left or Right held moves the knob one point per tick within 0..100 and
// the sound follows at once; Up, Select or the menu key saves and goes back to choosing.
void Frame3::events_settings_volume()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* highlight = first_instance<VolumeSelector_245>(*this);
    SelectionList bars = type_instances<VolumeBackground_243>(*this);
    if (!cursor || !settings || !highlight || bars.empty())
        return;
    if (once(*this, group_settings_volume, 0)) {
        const SelectionList knobs = at_y(type_instances<VolumeValue_244>(*this), cursor->y);
        if (!knobs.empty()) {
            clear_menu_key(*this, SettingsInputVariables_247::select);
            highlight->set_position(knobs.front()->x, knobs.front()->y);
            highlight->set_visible(true);
        }
    }
    if (menu_key(*this, SettingsInputVariables_247::up_down) == -1 || menu_key(*this, SettingsInputVariables_247::open_close) == 1 ||
        menu_key(*this, SettingsInputVariables_247::select) == 1) {
        highlight->set_visible(false);
        save_settings(*this);
        end_group(group_settings_volume);
        activate_group(group_settings_volume_value);
        return;
    }
    const int bar_x = bars.front()->x;
    const double held = menu_key(*this, SettingsInputVariables_247::left_right_held);
    auto move_knob = [&](int step, auto may_move) {
        const SelectionList knobs = kept(at_y(type_instances<VolumeValue_244>(*this), cursor->y), may_move);
        Text* label = entry_on_line(*this, volume_labels, cursor->y);
        if (knobs.empty() || !label)
            return;
        for (FrameObject* knob : knobs)
            knob->set_x(knob->x + step);
        settings->write_current_number(label->get_paragraph(1), double(knobs.front()->x) - bar_x);
        highlight->set_position(knobs.front()->x, knobs.front()->y);
    };
    if (held == -1)
        move_knob(-1, [&](FrameObject* knob) { return knob->x > bar_x; });
    if (held == 1)
        move_knob(1, [&](FrameObject* knob) { return knob->x < bar_x + 100; });
    if (held != 0) {
        // The out-of-focus volume is only stored here.
        const std::pair<int, const char*> modifiers[] = {{MusicVolume_210::type_id, "Music Volume"},
                                                         {MbianceVolume_211::type_id, "Ambiance Volume"},
                                                         {SoundVolume_212::type_id, "Sound Volume"}};
        for (const auto& [type_id, key] : modifiers)
            if (FrameObject* modifier = instance_of_type(type_id))
                set_value(modifier, VolumeModifier::volume_percent, settings->read_number("Sound", key, 100));
    }
}

void Frame3::events_settings_keyboard_layout()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* defaults = first_instance<DefaultSettingsIni_21>(*this);
    auto* reset_hint = first_instance<PressRToReset_234>(*this);
    auto* dampen = first_instance<Dampen_233>(*this);
    auto* jump = first_instance<Jump_232>(*this);
    auto* layout = first_instance<Layout_235>(*this);
    if (!cursor || !settings || !defaults || !reset_hint || !dampen || !jump || !layout)
        return;
    if (once(*this, group_settings_keyboard_layout, 0)) {
        reset_hint->set_position(dampen->x, dampen->y + menu_line * 2);
        clear_menu_key(*this, SettingsInputVariables_247::select);
        make_cursor_active(cursor);
        show_all(qualifier_instances(keyboard_texts), true);
        settings->set_group("Controls");
    }
    // In the simple layout Up also jumps and Down also dampens: their entries are hidden.
    if (once(*this, group_settings_keyboard_layout, 1) && settings->read_current_string("Layout", "") == "Simple") {
        reset_hint->set_position(dampen->x, dampen->y);
        jump->set_visible(false);
        dampen->set_visible(false);
    }
    if (menu_key(*this, SettingsInputVariables_247::open_close) == 1) {
        leave_page(cursor, qualifier_instances(keyboard_texts));
        end_group(group_settings_keyboard_layout);
        activate_group(group_settings_main_page);
        return;
    }
    // The reset hint shows for key entries only.
    reset_hint->set_visible(true);
    const bool on_layout = layout->y == cursor->y;
    if (on_layout)
        reset_hint->set_visible(false);
    const bool select = menu_key(*this, SettingsInputVariables_247::select) == 1;
    if (select && on_layout) {
        run_event_loop(FastLoop::find_current_layout, layout->paragraph_count() - 2, [this] { loop_find_current_layout(); });
        if (leaving_group())
            return;
    }
    Text* key_entry = entry_on_line(*this, key_entries, cursor->y);
    if (select && key_entry) {
        // The arrow keys must not move the cursor while a key is awaited.
        reset_hint->set_visible(false);
        end_group(group_settings_keyboard_layout);
        activate_group(group_settings_key_names);
        deactivate_group(group_settings_validate);
        return;
    }
    if (menu_key(*this, SettingsInputVariables_247::reset_key) == 1 && key_entry) {
        const std::string key = key_entry->get_paragraph(1);
        settings->write_current_number(key, defaults->read_current_number(key, 0));
        save_settings(*this);
        key_entry->set_text(entry_caption(*key_entry, key_name(*this, settings->read_current_string(key, ""), "Error")));
    }
}

// Capturing a key: from the tick after the Select press on, the first key pressed is stored
// (through the keyboard file's "Reversed Aliases") and saved; the capture ends once the stored
// key has a name.
void Frame3::events_settings_key_names()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* capture = first_instance<SettingsVariables_246>(*this);
    auto* keyboard = first_instance<KeyboardIni_5>(*this);
    if (!cursor || !settings || !capture || !keyboard)
        return;
    Text* entry = entry_on_line(*this, key_entries, cursor->y);
    if (once(*this, group_settings_key_names, 0)) {
        if (entry)
            entry->set_text(entry_caption(*entry, "<Press a key>"));
        set_value(capture, SettingsVariables_246::captured_key, -1);
        set_value(capture, SettingsVariables_246::capture_starting, 1);
    }
    if (last_key != -1 && value_of(capture, SettingsVariables_246::capture_starting) == 0 && entry) {
        set_value(capture, SettingsVariables_246::captured_key,
                  keyboard->read_number("Reversed Aliases", int_to_string(last_key), last_key));
        settings->write_current_number(entry->get_paragraph(1), value_of(capture, SettingsVariables_246::captured_key));
        save_settings(*this);
    }
    const std::string name = key_name(*this, number_to_string(value_of(capture, SettingsVariables_246::captured_key)), "");
    if (value_of(capture, SettingsVariables_246::captured_key) != -1 && !name.empty() && entry) {
        entry->set_text(entry_caption(*entry, name));
        activate_group(group_settings_validate);
        activate_group(group_settings_keyboard_layout);
        end_group(group_settings_key_names);
        return;
    }
    if (once(*this, group_settings_key_names, 1))
        set_value(capture, SettingsVariables_246::capture_starting, 0);
}
