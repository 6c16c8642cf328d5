// The settings menu on layer 13: its entries (texts whose paragraphs hold the caption, the key in
// the settings file and the allowed values), its three cursors (one per menu level; the cursor
// that takes the input has direction 0, a parked one direction 1) and the pages' helpers.
#pragma once

#include <string>

#include "game/events/interface/overlay_objects.h"

class Text;

// The three cursors share one value layout, named here after the cursor of the option pages.
using MenuCursor = SubSettingsSelector_242;
static_assert(MainMenuSelector_240::y_before_move == MenuCursor::y_before_move &&
              SettingsSelector_241::y_before_move == MenuCursor::y_before_move &&
              MainMenuSelector_240::last_move == MenuCursor::last_move &&
              SettingsSelector_241::last_move == MenuCursor::last_move &&
              MainMenuSelector_240::home_y == MenuCursor::home_y && SettingsSelector_241::home_y == MenuCursor::home_y);

// Entries of one page are one menu line (16 pixels) apart.
constexpr int menu_line = 16;

inline constexpr int main_page_entries[] = {
    GeneralSettings_216::type_id, VolumeSettings_217::type_id, KeyboardSettings_218::type_id, 0};
inline constexpr int chapter_entries[] = {ChapterSelect_249::type_id, ExitGame_250::type_id, 0};
inline constexpr int general_entries[] = {
    WindowMode_219::type_id, EdgeLines_220::type_id, GraphicsQuality_221::type_id, Tutorial_236::type_id, 0};
inline constexpr int volume_labels[] = {
    Sound_237::type_id, Music_238::type_id, Ambiance_239::type_id, OutOfFocusVolume_255::type_id, 0};
inline constexpr int key_entries[] = {
    Select_223::type_id, Left_224::type_id,      Right_225::type_id,     Up_226::type_id,
    Down_227::type_id,   Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id,
    Power_231::type_id,  Jump_232::type_id,      Dampen_233::type_id,    0};
// The keyboard page: the key entries, the reset hint and the layout entry.
inline constexpr int keyboard_texts[] = {
    Select_223::type_id, Left_224::type_id,      Right_225::type_id,     Up_226::type_id,
    Down_227::type_id,   Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id,
    Power_231::type_id,  Jump_232::type_id,      Dampen_233::type_id,    PressRToReset_234::type_id,
    Layout_235::type_id, 0};

// Every menu entry: a cursor may stand only on a line that a visible one of them holds.
inline constexpr int menu_entry_types[] = {
    ReturnToGame_214::type_id, Settings_215::type_id, GeneralSettings_216::type_id, VolumeSettings_217::type_id,
    KeyboardSettings_218::type_id, WindowMode_219::type_id, EdgeLines_220::type_id, GraphicsQuality_221::type_id,
    RestartTheGameForWindowModeChange_222::type_id, Select_223::type_id, Left_224::type_id, Right_225::type_id,
    Up_226::type_id, Down_227::type_id, Transform_228::type_id, Inventory_229::type_id, QuickMap_230::type_id,
    Power_231::type_id, Jump_232::type_id, Dampen_233::type_id, PressRToReset_234::type_id, Layout_235::type_id,
    Tutorial_236::type_id, Sound_237::type_id, Music_238::type_id, Ambiance_239::type_id, Exit_248::type_id,
    ChapterSelect_249::type_id, ExitGame_250::type_id, OutOfFocusVolume_255::type_id, 0};
inline constexpr int menu_cursors[] = {MainMenuSelector_240::type_id, SettingsSelector_241::type_id,
                                       SubSettingsSelector_242::type_id, 0};
inline constexpr int volume_bars_and_knobs[] = {VolumeBackground_243::type_id, VolumeValue_244::type_id, 0};

bool cursor_takes_input(const FrameObject* cursor);
void make_cursor_active(FrameObject* cursor);
// Hidden, inactive and back at its home line.
void park_cursor(FrameObject* cursor);

void show_all(const SelectionList& list, bool show);
// The first of the entries (of the zero-ended types, in their order) on the line.
Text* entry_on_line(Frame& frame, const int* types, int y);
// "caption value": the entry's paragraph 0 and the value stored under its key (paragraph 1) in
// the settings' current group.
std::string entry_caption(const Text& entry, const std::string& value);

// The menu's input values of this tick (zero when the holder is missing), by their names in
// SettingsInputVariables_247.
double menu_key(Frame& frame, int index);
void clear_menu_key(Frame& frame, int index);
