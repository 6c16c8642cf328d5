// What the dialog events share: the dialog INI (its current group is the dialog's group), the
// characters INI and the speech box.
#pragma once

#include <string>

#include "game/events/event_list/event_objects.h"

class Frame3;

// The speech box's direction is a side (1 or 2) plus twice the box style; an even one mirrors
// the layout. The box opens on the dialog layer.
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
