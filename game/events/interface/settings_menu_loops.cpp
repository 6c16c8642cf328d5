// The settings menu's loops: Select advances an option entry to its next allowed value (after
// the last, the first again) and saves at once; the layout entry also shows or hides the advanced
// key bindings; the volume knobs start at the stored volumes; and a cursor move that lands on no
// visible entry is taken back, closing the page when it went up.
#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "engine/objects/text.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/settings_menu.h"

namespace {

// Pass `pass` of an option entry's cycle: when its allowed value `pass` is the stored one, the
// next allowed value is stored and saved. True when it changed the setting.
bool advance_setting(Frame3& frame, INI& settings, const Text& entry, int pass)
{
    const std::string key = entry.get_paragraph(1);
    if (entry.get_paragraph(pass + 2) != settings.read_current_string(key, ""))
        return false;
    const int count = entry.paragraph_count();
    const int next = round_half_away(wrap_into_range(static_cast<float>(pass + 3), 2, static_cast<float>(count)));
    settings.write_string(settings.current_group, key, entry.get_paragraph(next));
    save_settings(frame);
    return true;
}

void show_caption(INI& settings, Text& entry)
{
    entry.set_text(entry_caption(entry, settings.read_current_string(entry.get_paragraph(1), "")));
}

}  // namespace

bool Frame3::loop_find_current_setting()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    if (!cursor || !settings || !group_is_on(group_settings_general))
        return true;
    const SelectionList entries = at_y(qualifier_instances(general_entries), cursor->y);
    if (entries.empty())
        return true;
    if (!advance_setting(*this, *settings, *static_cast<Text*>(entries.front()), loop_position(FastLoop::find_current_setting)))
        return true;
    for (FrameObject* entry : entries)
        show_caption(*settings, *static_cast<Text*>(entry));
    stop_loop(FastLoop::find_current_setting);
    return true;
}

bool Frame3::loop_find_current_layout()
{
    auto* cursor = first_instance<SubSettingsSelector_242>(*this);
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* layout = first_instance<Layout_235>(*this);
    if (!cursor || !settings || !layout || !group_is_on(group_settings_keyboard_layout) || layout->y != cursor->y)
        return true;
    if (!advance_setting(*this, *settings, *layout, loop_position(FastLoop::find_current_layout)))
        return true;
    show_caption(*settings, *layout);
    stop_loop(FastLoop::find_current_layout);
    run_fast_loop(FastLoop::show_advanced_settings, 1, [this] { loop_show_advanced_settings(); });
    return true;
}

// With the simple layout Jump and Dampen are hidden and the reset hint takes Dampen's line; with
// the advanced one both show and the hint stands two lines below Dampen.
bool Frame3::loop_show_advanced_settings()
{
    auto* settings = first_instance<SettingsIni_192>(*this);
    auto* reset_hint = first_instance<PressRToReset_234>(*this);
    auto* jump = first_instance<Jump_232>(*this);
    auto* dampen = first_instance<Dampen_233>(*this);
    if (!settings || !reset_hint || !jump || !dampen || !group_is_on(group_settings_keyboard_layout))
        return true;
    reset_hint->set_position(dampen->x, dampen->y);
    jump->set_visible(false);
    dampen->set_visible(false);
    if (settings->read_current_string("Layout", "") == "Advanced") {
        reset_hint->set_position(dampen->x, dampen->y + 2 * menu_line);
        jump->set_visible(true);
        dampen->set_visible(true);
    }
    return true;
}

// A knob stands at the first bar's x plus its volume (100 when none is stored).
bool Frame3::foreach_get_volume_setting(FrameObject* object)
{
    auto* label = dynamic_cast<Text*>(object);
    auto* settings = first_instance<SettingsIni_192>(*this);
    SelectionList bars = type_instances<VolumeBackground_243>(*this);
    if (!label || !settings || bars.empty() || !group_is_on(group_game_start))
        return true;
    const double volume = settings->read_current_number(label->get_paragraph(1), 100);
    for (FrameObject* knob : at_y(type_instances<VolumeValue_244>(*this), label->y))
        knob->set_x(saturate_to_int(bars.front()->x + volume));
    return true;
}

bool Frame3::loop_validate_position()
{
    if (!group_is_on(group_settings_validate))
        return true;
    global_values->set(GlobalValue::script_success, 1);
    const SelectionList active = kept(qualifier_instances(menu_cursors), cursor_takes_input);
    if (active.empty())
        return true;
    auto visible = [](FrameObject* entry) { return entry->visible; };
    if (!kept(at_y(qualifier_instances(menu_entry_types), active.front()->y), visible).empty())
        global_values->set(GlobalValue::script_success, 0);
    if (global_values->get(GlobalValue::script_success) == 1 && group_is_on(group_settings_validate)) {
        for (FrameObject* cursor : active)
            cursor->set_y(saturate_to_int(value_of(cursor, MenuCursor::y_before_move)));
        run_fast_loop(FastLoop::move_failed, 1, [this] { loop_move_failed(); });
    }
    return true;
}

namespace {

// Where a move up off a page's first entry leads: the page's group, the cursor that moves on it,
// the entries it hides (zero-ended type lists) and the group it hands over to.
struct PageExit {
    Frame3Group page;
    bool on_options_cursor;  // the option pages' cursor, otherwise the page list's
    const int* hidden[2];
    Frame3Group opens;
    bool closes_itself;
};

// The general page does not close itself: the graphics group it opens applies the page and returns
// to the page list.
constexpr int general_page_texts[] = {WindowMode_219::type_id,       EdgeLines_220::type_id,
                                      GraphicsQuality_221::type_id,  Tutorial_236::type_id,
                                      RestartTheGameForWindowModeChange_222::type_id, 0};
constexpr PageExit page_exits[] = {
    {group_settings_main_page, false, {main_page_entries, nullptr}, group_settings_main_menu, true},
    {group_settings_general, true, {general_page_texts, nullptr}, group_settings_graphics, false},
    {group_settings_volume_value, true, {volume_labels, volume_bars_and_knobs}, group_settings_main_page, true},
    {group_settings_keyboard_layout, true, {keyboard_texts, nullptr}, group_settings_main_page, true},
    {group_chapter_select, false, {chapter_entries, nullptr}, group_settings_main_menu, true},
};

}  // namespace

// A move up off a page's first entry closes the page and returns to the level above; the main
// menu has no level above. The pages are tried in order, each seeing what the one before changed.
bool Frame3::loop_move_failed()
{
    FrameObject* pages_cursor = first_instance<SettingsSelector_241>(*this);
    FrameObject* options_cursor = first_instance<SubSettingsSelector_242>(*this);
    for (const PageExit& exit : page_exits) {
        FrameObject* cursor = exit.on_options_cursor ? options_cursor : pages_cursor;
        if (!group_is_on(exit.page) || !cursor || value_of(cursor, MenuCursor::last_move) != -1)
            continue;
        park_cursor(cursor);
        for (const int* types : exit.hidden)
            if (types)
                show_all(qualifier_instances(types), false);
        activate_group(exit.opens);
        if (exit.closes_itself)
            deactivate_group(exit.page);
    }
    return true;
}
