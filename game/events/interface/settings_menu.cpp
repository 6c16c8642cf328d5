// Helpers of the settings menu's pages and cursors.
#include "game/events/interface/settings_menu.h"

#include "engine/objects/maths.h"
#include "engine/objects/text.h"

// Mask 1 has only bit 0 set, so direction 0 passes and direction 1, a parked cursor, does not.
bool cursor_takes_input(const FrameObject* cursor)
{
    return cursor->direction_in_mask(1);
}

void make_cursor_active(FrameObject* cursor)
{
    cursor->set_visible(true);
    cursor->set_direction(0);
}

// Going back to home_y makes the page's next opening start on its home line, since
// make_cursor_active leaves y alone.
void park_cursor(FrameObject* cursor)
{
    cursor->set_visible(false);
    cursor->set_direction(1);
    cursor->set_y(saturate_to_int(value_of(cursor, MenuCursor::home_y)));
}

void show_all(const SelectionList& list, bool show)
{
    for (FrameObject* object : list)
        object->set_visible(show);
}

// Hidden entries match too. The cast is unchecked, so the list may name only text types.
Text* entry_on_line(Frame& frame, const int* types, int y)
{
    SelectionList on_line = at_y(frame.qualifier_instances(types), y);
    return on_line.empty() ? nullptr : static_cast<Text*>(on_line.front());
}

// An empty value still leaves the trailing space after the caption.
std::string entry_caption(const Text& entry, const std::string& value)
{
    return entry.get_paragraph(0) + " " + value;
}

double menu_key(Frame& frame, int index)
{
    auto* keys = first_instance<SettingsInputVariables_247>(frame);
    return keys ? value_of(keys, index) : 0;
}

// Zeroing uses up the press: a page opened by Select clears it first, so the same press does not
// also choose an entry there.
void clear_menu_key(Frame& frame, int index)
{
    if (auto* keys = first_instance<SettingsInputVariables_247>(frame))
        set_value(keys, index, 0);
}
