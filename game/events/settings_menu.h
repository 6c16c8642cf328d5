// The settings menu on layer 13: its entries (texts whose paragraphs hold the caption, the key in
// the settings file and the allowed values), its three cursors (one per menu level; the cursor
// that takes the input has direction 0, a parked one direction 1) and the pages' helpers.
#pragma once

#include <initializer_list>
#include <string>

#include "game/events/overlay_objects.h"

class Text;

// Cursor values: A the y before the last move, B the last move (-1 up, 1 down), C the home y.
constexpr int cursor_old_y = value_A;
constexpr int cursor_last_move = value_B;
constexpr int cursor_home_y = value_C;

// Entries of one page are one menu line (16 pixels) apart.
constexpr int menu_line = 16;

inline const std::initializer_list<int> main_page_entries = {
    GeneralSettings_216::type_id, VolumeSettings_217::type_id, KeyboardSettings_218::type_id};
inline const std::initializer_list<int> chapter_entries = {ChapterSelect_249::type_id, ExitGame_250::type_id};
inline const std::initializer_list<int> general_entries = {
    WindowMode_219::type_id, EdgeLines_220::type_id, GraphicsQuality_221::type_id, Tutorial_236::type_id};
inline const std::initializer_list<int> volume_labels = {
    Sound_237::type_id, Music_238::type_id, Ambiance_239::type_id, OutOfFocusVolume_255::type_id};
inline const std::initializer_list<int> key_entries = {
    Select_223::type_id,    Left_224::type_id,     Right_225::type_id,   Up_226::type_id,
    Down_227::type_id,      Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id,
    Power_231::type_id,     Jump_232::type_id,     Dampen_233::type_id};
// The keyboard page: the key entries, the reset hint and the layout entry.
inline const std::initializer_list<int> keyboard_texts = {
    Select_223::type_id, Left_224::type_id,     Right_225::type_id,     Up_226::type_id,
    Down_227::type_id,   Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id,
    Power_231::type_id,  Jump_232::type_id,     Dampen_233::type_id,    PressRToReset_234::type_id,
    Layout_235::type_id};

// Every menu entry: a cursor may stand only on a line that a visible one of them holds.
SelectionList menu_entries(Frame& frame);

bool cursor_takes_input(const FrameObject* cursor);
void make_cursor_active(FrameObject* cursor);
// Hidden, inactive and back at its home line.
void park_cursor(FrameObject* cursor);

void show_all(const SelectionList& list, bool show);
// The first of the entries (of the types, in their order) on the line.
Text* entry_on_line(Frame& frame, std::initializer_list<int> types, int y);
// "caption value": the entry's paragraph 0 and the value stored under its key (paragraph 1) in
// the settings' current group.
std::string entry_caption(const Text& entry, const std::string& value);

// The menu's input values of this tick (zero when the holder is missing).
double menu_key(Frame& frame, int index);
void clear_menu_key(Frame& frame, int index);
