// What the dialog events share: the dialog INI (its current group is the dialog's group), the
// characters INI and the speech box, with the meaning of their values and strings.
#pragma once

#include <string>

#include "game/events/event_list/event_objects.h"

class Frame3;

// The dialog INI: value 0 the current line, counted from 0; string 0 the dialog key, 1 the rest
// of the line still to parse (at the end its text), 2 the current line's key, 3 the group.
constexpr int dialog_line_number = value_A;
constexpr int dialog_key = 0, dialog_rest = 1, dialog_line_key = 2, dialog_group = 3;

// The speech box: value 0 the grow and shrink timer (0 to 10), 1 the line's option count, 2 the
// selected option, 3 the x of the text; string 0 the options chosen in this dialog, as digits.
// Its direction is a side (1 or 2) plus twice the box style; an even one mirrors the layout.
constexpr int box_timer = value_A, box_option_count = value_B, box_selected = value_C, box_text_x = value_D;
constexpr int box_chosen = 0;
constexpr int box_layer = 11;

struct DialogObjects {
    DialogIni_10* lines;
    CharactersIni_17* characters;
    DialogBackground_136* box;

    explicit operator bool() const { return lines && characters && box; }
};
DialogObjects dialog_objects(Frame3& frame);

// The key of a line of the current dialog: the dialog key, a space and the line number.
std::string dialog_line_key_of(const DialogIni_10& lines, double number);

// The portrait shown beside the text, or null.
DialogCharacter_137* dialog_portrait(Frame3& frame);

// An even box direction puts the portrait and the text on the other sides.
bool mirrored(const DialogBackground_136& box);
