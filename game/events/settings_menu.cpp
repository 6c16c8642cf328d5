// Helpers of the settings menu's pages and cursors.
#include "game/events/settings_menu.h"

#include "engine/objects/text.h"

SelectionList menu_entries(Frame& frame)
{
    // A new entry type has to be added here too, or its line does not count as one a cursor may
    // stand on.
    return instances_of_types(
        frame, {ReturnToGame_214::type_id, Settings_215::type_id, GeneralSettings_216::type_id,
                VolumeSettings_217::type_id, KeyboardSettings_218::type_id, WindowMode_219::type_id,
                EdgeLines_220::type_id, GraphicsQuality_221::type_id, RestartTheGameForWindowModeChange_222::type_id,
                Select_223::type_id, Left_224::type_id, Right_225::type_id, Up_226::type_id, Down_227::type_id,
                Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id, Power_231::type_id,
                Jump_232::type_id, Dampen_233::type_id, PressRToReset_234::type_id, Layout_235::type_id,
                Tutorial_236::type_id, Sound_237::type_id, Music_238::type_id, Ambiance_239::type_id,
                Exit_248::type_id, ChapterSelect_249::type_id, ExitGame_250::type_id, OutOfFocusVolume_255::type_id});
}

bool cursor_takes_input(const FrameObject* cursor)
{
    // The argument is a bit mask: 1 is bit 0, so it matches direction 0, while a parked cursor's
    // direction 1 would need mask 2.
    return cursor->direction_in_mask(1);
}

void make_cursor_active(FrameObject* cursor)
{
    cursor->set_visible(true);
    cursor->set_direction(0);
}

void park_cursor(FrameObject* cursor)
{
    // The home line comes from the cursor's own value C, which must be set before parking; values
    // A and B stay as they were.
    cursor->set_visible(false);
    cursor->set_direction(1);
    cursor->set_y(static_cast<int>(value_of(cursor, cursor_home_y)));
}

void show_all(const SelectionList& list, bool show)
{
    for (FrameObject* object : list)
        object->set_visible(show);
}

Text* entry_on_line(Frame& frame, std::initializer_list<int> types, int y)
{
    // The cast below is unchecked, so the types passed in must all be Text objects.
    SelectionList on_line = at_y(instances_of_types(frame, types), y);
    return on_line.empty() ? nullptr : static_cast<Text*>(on_line.front());
}

std::string entry_caption(const Text& entry, const std::string& value)
{
    // Reads no settings itself: caption "Sound" with value "80" gives "Sound 80".
    return entry.get_paragraph(0) + " " + value;
}

double menu_key(Frame& frame, int index)
{
    auto* keys = first_instance<SettingsInputVariables_247>(frame);
    // A missing holder and a cleared key both read as 0, so callers cannot tell them apart.
    return keys ? value_of(keys, index) : 0;
}

void clear_menu_key(Frame& frame, int index)
{
    if (auto* keys = first_instance<SettingsInputVariables_247>(frame))
        set_value(keys, index, 0);
}
