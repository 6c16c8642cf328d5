// The game start: the first group of the event list, on when the game frame starts and switched
// off by its own last event, so it runs once per entry into the frame. It works out the save name,
// loads the save data, the world archive and the inventory, lays out the settings menu from the
// stored settings, builds the inventory grid and the ambiance emitters, runs the main script and
// hands the global script to the scripts. Room loading follows in the same pass.
#include <optional>
#include <string>

#include "engine/audio/media.h"
#include "engine/core/input.h"
#include "engine/core/paths.h"
#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/python_interpreter.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/text.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/interface/inventory_grid.h"
#include "game/events/interface/settings_menu.h"
#include "game/events/rooms/tileset_pasters.h"
#include "game/events/script_functions/user_files.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

// The ambiance plays on channels 1 to 8, one emitter each, made at the start of the game.
constexpr int ambiance_emitters = 8;

constexpr int map_pointers[] = {MapPlayer_78::type_id, MapNavigator_141::type_id, 0};
constexpr int edge_markers[] = {TopEdgeMarker_198::type_id, LeftEdgeMarker_199::type_id,
                                BottomEdgeMarker_200::type_id, RightEdgeMarker_201::type_id, 0};

void set_group(Frame& frame, int type_id, const char* group)
{
    if (auto* ini = static_cast<INI*>(frame.instance_of_type(type_id)))
        ini->set_group(group);
}

// A screen-filling cover: at the origin, a picture of 128 x 64 pixels scaled over the frame.
void cover_screen(Frame& frame, int type_id, int layer)
{
    auto* cover = static_cast<Active*>(frame.instance_of_type(type_id));
    if (!cover)
        return;
    cover->set_position(0, 0);
    cover->set_x_scale(frame.width / 128.0);
    cover->set_y_scale(frame.height / 64.0);
    cover->set_layer(layer);
    cover->set_animation(12);
}

// The save data: in a game mode other than "Game" the world's default save of the mode; in "Game"
// the save slot when it can be read, else the world's default save of the adventure. The mode and
// the adventure come from the world's data or its scripts: a file that they would name outside its
// folder is not read (one line says so); without a file the save data start empty.
void load_save_data(Frame3& frame, INI& save)
{
    GlobalStrings& strings = *frame.global_strings;
    const std::string world = strings.get(GlobalString::world_folder);
    const std::string mode = strings.get(GlobalString::game_mode);
    std::optional<std::string> file;
    if (mode != "Game") {
        file = world_data_path(world, "Default Saves", mode, ".ini");
    } else {
        file = world_data_path(world, "Default Saves", strings.get(GlobalString::adventure), ".ini");
        std::optional<std::string> slot =
            save_folder_file(strings.get(GlobalString::save_folder), strings.get(GlobalString::save_name));
        if (slot && file_is_readable(*slot))
            file = slot;
    }
    if (file)
        save.load_file(*file, false, false);
    else
        save.reset();
}

// The covers, the background gradient, the overlay and the map's pointers.
void lay_out_screen(Frame3& frame)
{
    for (const TilesetPasters& pasters : tileset_pasters)
        for (FrameObject* paster : frame.instances_of(pasters.picture_type))
            paster->set_layer(4);
    for (const TilesetPasters& pasters : tileset_pasters)
        for (FrameObject* paster : frame.instances_of(pasters.mask_type))
            paster->blend_color.set_inverted_alpha(255);
    cover_screen(frame, Vignette_56::type_id, 5);
    if (FrameObject* vignette = first_instance<Vignette_56>(frame))
        vignette->set_shader(&subtract_shader);
    cover_screen(frame, Blackout_147::type_id, 12);
    if (auto* gradient = first_instance<GradientBottom_45>(frame)) {
        gradient->set_position(0, 0);
        gradient->set_x_scale(frame.width / 256.0);
        gradient->set_y_scale(frame.height / 256.0);
        gradient->set_layer(0);
    }
    cover_screen(frame, Overlay_166::type_id, 11);
    if (FrameObject* overlay = first_instance<Overlay_166>(frame))
        overlay->blend_color.set_inverted_alpha(255);
    if (FrameObject* drawer = first_instance<MinimapDrawer_194>(frame))
        drawer->set_layer(6);
    for (FrameObject* pointer : frame.qualifier_instances(map_pointers)) {
        pointer->set_layer(9);
        pointer->set_shader(&additive_shader);
    }
}

// The settings menu's pages start hidden, each entry in its column.
void lay_out_settings_menu(Frame3& frame)
{
    for (const int* entries : {general_entries, volume_labels, keyboard_texts})
        for (FrameObject* entry : frame.qualifier_instances(entries))
            entry->set_x(112);
    for (FrameObject* entry : frame.qualifier_instances(chapter_entries))
        entry->set_x(96);
    if (FrameObject* warning = first_instance<LosingProgress_251>(frame))
        warning->set_x(80);
    for (FrameObject* bar : type_instances<VolumeBackground_243>(frame))
        bar->set_x(270);
    for (const int* entries : {main_page_entries, general_entries, volume_labels, keyboard_texts, chapter_entries})
        show_all(frame.qualifier_instances(entries), false);
    show_all(type_instances<RestartTheGameForWindowModeChange_222>(frame), false);
    show_all(type_instances<LosingProgress_251>(frame), false);
    for (FrameObject* cursor : frame.qualifier_instances(menu_cursors))
        set_value(cursor, MenuCursor::home_y, cursor->y);
}

void lay_out_inventory(Frame3& frame)
{
    auto* items = first_instance<InventoryIni_131>(frame);
    if (!items)
        return;
    const GlobalStrings& strings = *frame.global_strings;
    // The adventure's inventory layout and picture; a name that would lead outside the world gives
    // neither.
    const std::optional<std::string> inventory = world_data_path(
        strings.get(GlobalString::world_folder), "Items", "Inventory (" + strings.get(GlobalString::adventure) + ")", "");
    if (inventory)
        items->load_file(*inventory + ".ini", true, false);
    else
        items->reset();
    items->set_group("General");
    if (auto* background = first_instance<InventoryBackground_130>(frame)) {
        if (inventory)
            background->load(*inventory + ".png");
        else
            background->release_image();
        const double offset_x = items->read_current_number("Background X Offset", 0);
        const double offset_y = items->read_current_number("Background Y Offset", 0);
        background->set_position(saturate_to_int(background->x + offset_x), saturate_to_int(background->y + offset_y));
        background->set_hotspot(saturate_to_int(0 - offset_x), saturate_to_int(0 - offset_y));
    }
}

// The names of the world and of its save slot, the save data loaded and the world's archive
// opened; the save data, or null without one.
Savedata_85* open_world_and_save(Frame3& frame)
{
    GlobalStrings& strings = *frame.global_strings;
    auto* world = first_instance<WorldIni_2>(frame);
    set_group(frame, WorldIni_2::type_id, "General");
    set_group(frame, AchievementsSavedata_11::type_id, "General");
    if (world)
        strings.set(GlobalString::save_name,
                    world->read_current_string("Author", "") + " - " + world->read_current_string("Title", ""));
    strings.set(GlobalString::save_name,
                strings.get(GlobalString::save_name) + ", " + strings.get(GlobalString::adventure));

    auto* save = first_instance<Savedata_85>(frame);
    if (save) {
        load_save_data(frame, *save);
        save->set_group("General");
    }
    if (auto* archive = first_instance<WorldBinForTemporaryReading_34>(frame))
        archive->load_file(strings.get(GlobalString::world_folder) + "/World.bin");
    lay_out_screen(frame);

    // Another adventure or game mode than the world's defaults warns that progress may be lost.
    frame.global_values->set(GlobalValue::default_world_mode, 1);
    if (world && (strings.get(GlobalString::adventure) != world->read_current_string("Default Adventure", "") ||
                  (strings.get(GlobalString::game_mode) != world->read_current_string("Default Game Mode", "") &&
                   strings.get(GlobalString::game_mode) != world->read_current_string("Return Game Mode", "")))) {
        show_all(type_instances<LosingProgress_251>(frame), false);
        if (FrameObject* selector = first_instance<MainMenuSelector_240>(frame))
            selector->set_direction(1);
        frame.global_values->set(GlobalValue::default_world_mode, 0);
    }
    return save;
}

// The inventory cursor starts on the first item owned from the start; the dialog box mixes.
void prepare_inventory_cursor_and_dialog(Frame3& frame)
{
    const SelectionList owned =
        with_string(type_instances<ItemInventory_132>(frame), ItemInventory_132::default_owned, "true");
    if (FrameObject* cursor = first_instance<InventoryCursor_128>(frame)) {
        if (!owned.empty())
            cursor->set_position(owned.front()->x, owned.front()->y);
        cursor->set_layer(10);
        cursor->set_shader(&additive_shader);
    }
    if (FrameObject* dialog_box = first_instance<DialogBackground_136>(frame))
        dialog_box->set_shader(&mixer_shader);
}

// The main script runs, and the global script is read from the world and handed to the scripts
// with its file's name, which its errors show; true when handing it over left the group.
bool run_start_scripts(Frame3& frame)
{
    if (auto* main_script = first_instance<MainScript_125>(frame))
        PythonInterpreter::run_string(main_script->text);
    if (auto* script = first_instance<GlobalScript_126>(frame)) {
        const std::string file = frame.global_strings->get(GlobalString::world_folder) + "/Global Script.py";
        script->create_workspace("Global Script");
        script->select_workspace("Global Script");
        script->append_file(file);
        frame.call_script_global("script_save", std::string("global_script"),
                                 script->read_bytes(0, script->workspace_size()), file);
        return frame.leaving_group();
    }
    return false;
}

}  // namespace

void Frame3::events_game_start()
{
    if (global_values->get(GlobalValue::window_restored) == 0) {
        global_values->set(GlobalValue::window_restored, 1);
        restore_or_iconify_window(true);
    }
    if (!window_has_focus() && media)
        media->set_master_volume(0);

    Savedata_85* save = open_world_and_save(*this);

    set_group(*this, KeyboardIni_5::type_id, "Files");
    global_values->set(GlobalValue::frame_ticks, 0);
    auto* settings = first_instance<SettingsIni_192>(*this);
    set_group(*this, SettingsIni_192::type_id, "General");
    set_group(*this, DefaultSettingsIni_21::type_id, "Controls");
    if (settings && settings->read_current_string("Edge Lines", "") == "Disabled")
        show_all(qualifier_instances(edge_markers), false);

    lay_out_settings_menu(*this);
    run_event_foreach(loop_get_general_setting, qualifier_instances(general_entries));
    if (leaving_group())
        return;
    set_group(*this, SettingsIni_192::type_id, "Sound");
    run_event_foreach(loop_get_volume_setting, qualifier_instances(volume_labels));
    if (leaving_group())
        return;
    set_group(*this, SettingsIni_192::type_id, "Controls");
    run_event_foreach(loop_get_keyboard_key, qualifier_instances(key_entries));
    if (leaving_group())
        return;
    if (auto* layout = first_instance<Layout_235>(*this); layout && settings)
        layout->set_text(entry_caption(*layout, settings->read_current_string(layout->get_paragraph(1), "Error")));

    auto* auxiliary = first_instance<AuxiliarySavedata_152>(*this);
    if (save && auxiliary && value_of(auxiliary, AuxiliarySavedata_152::kept_apart) == 0)
        save->merge_all(*auxiliary, true);

    lay_out_inventory(*this);
    run_event_loop(FastLoop::create_inventory_y, inventory_rows, [this] { loop_create_inventory_y(); });
    if (leaving_group())
        return;
    prepare_inventory_cursor_and_dialog(*this);
    const auto stored_volume = [settings](const char* key) {
        return settings ? settings->read_number("Sound", key, 100) : 100.0;
    };
    set_value(first_instance<SoundVolume_212>(*this), SoundVolume_212::volume_percent, stored_volume("Sound Volume"));
    set_group(*this, MusicList_157::type_id, "Music List");
    set_value(first_instance<MusicVolume_210>(*this), MusicVolume_210::volume_percent, stored_volume("Music Volume"));

    run_event_loop(FastLoop::create_ambiance_emitter, ambiance_emitters, [this] { loop_create_ambiance_emitter(); });
    if (leaving_group())
        return;

    set_group(*this, RoomAmbianceSettings_155::type_id, "General");
    set_value(first_instance<MbianceVolume_211>(*this), MbianceVolume_211::volume_percent, stored_volume("Ambiance Volume"));
    if (run_start_scripts(*this))
        return;
    end_group(group_game_start);
}
