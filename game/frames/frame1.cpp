/*
 * Prepares the game in a single pass and then moves on to the next frame. on_start creates one INI
 * holder per data file, and handle_events runs run_startup once. That checks title, author and
 * platform, settles the save folder, loads the user's settings, opens the window and registers the
 * sounds. Later steps rely on earlier ones through the global strings and through the group each
 * holder has selected. A failed check stores a message and leads to frame 3 instead.
 */
#include "game/frames/frame1.h"

#include <algorithm>
#include <climits>
#include <iostream>
#include <string_view>

#include "engine/audio/media.h"
#include "engine/core/game_manager.h"
#include "engine/core/input.h"
#include "engine/core/paths.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/data/python2/script_translator_start.h"
#include "engine/graphics/font.h"
#include "engine/graphics/image.h"
#include "engine/graphics/shaders.h"
#include "game/events/event_list/globals.h"
#include "game/frames/data_paths.h"
#include "game/objects/object_types.h"

namespace {

// Type ids of the frame's INI objects.
enum : int {
    world_ini = WorldIni_2::type_id, game_ini = GameIni_3::type_id, objects_ini = ObjectsIni_4::type_id,
    keyboard_ini = KeyboardIni_5::type_id, settings_ini = SettingsIni_6::type_id, sounds_ini = SoundsIni_7::type_id,
    ambiance_ini = AmbianceIni_9::type_id, dialog_ini = DialogIni_10::type_id,
    achievements_savedata = AchievementsSavedata_11::type_id, achievements_ini = AchievementsIni_12::type_id,
    characters_ini = CharactersIni_17::type_id, creatures_ini = CreaturesIni_18::type_id,
    music_ini = MusicIni_19::type_id, default_settings_ini = DefaultSettingsIni_21::type_id,
};

// The same fourteen kinds that on_start creates. A holder added there and used by the sequence
// belongs here too, since run_startup dereferences its holders after this one check.
constexpr int holder_types[] = {world_ini, game_ini, objects_ini, keyboard_ini, settings_ini, sounds_ini,
                                ambiance_ini, dialog_ini, achievements_savedata, achievements_ini,
                                characters_ini, creatures_ini, music_ini, default_settings_ini};

// Author and title become parts of file names, and the title may become a folder name, so
// separators and the characters Windows forbids are refused. The dot is refused as well, which
// rules out ".." but also an author such as "A. Writer".
bool has_forbidden_title_character(const std::string& text)
{
    return text.find_first_of(".:\\/*?<>|\"") != std::string::npos;
}

// True when a relative path with '/' separators goes down into some folder: it has a component
// that is neither empty nor ".".
bool names_a_folder(const std::string& path)
{
    std::size_t start = 0;
    // Start may equal the size, which gives one last empty component, and the next step goes past
    // the end. "./" yields "." and "" and so names no folder; "./Games" yields "Games" and does.
    while (start <= path.size()) {
        const std::size_t end = std::min(path.find('/', start), path.size());
        const std::string_view component(path.data() + start, end - start);
        if (!component.empty() && component != ".")
            return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

Frame1::Frame1(GameManager* manager)
    : NamedLoopsFrame("Tarnok & Initialization", logical_width, logical_height, Color(0, 0, 0, 255), 0, manager)
{
}

void Frame1::on_start()
{
    // Arms the start-up. The loop bodies below also test this flag, so it has to stay true until
    // the whole sequence has run.
    group_startup = true;
    add_layer(1.0, 1.0, true);
    add_object(new WorldIni_2(216, -48), 0);
    add_object(new GameIni_3(180, -48), 0);
    add_object(new ObjectsIni_4(252, -48), 0);
    add_object(new KeyboardIni_5(288, -48), 0);
    add_object(new SettingsIni_6(324, -48), 0);
    add_object(new SoundsIni_7(360, -48), 0);
    add_object(new AmbianceIni_9(396, -48), 0);
    add_object(new DialogIni_10(432, -48), 0);
    add_object(new AchievementsSavedata_11(468, -48), 0);
    add_object(new AchievementsIni_12(504, -48), 0);
    add_object(new CharactersIni_17(540, -48), 0);
    add_object(new CreaturesIni_18(576, -48), 0);
    add_object(new MusicIni_19(612, -48), 0);
    add_object(new DefaultSettingsIni_21(648, -48), 0);
}

// Null when the frame holds no such object. The cast is unchecked, so the id must be that of an
// INI kind.
INI* Frame1::ini(int type_id)
{
    return static_cast<INI*>(instance_of_type(type_id));
}

bool Frame1::holders_present()
{
    bool present = true;
    for (int type_id : holder_types)
        present = ini(type_id) != nullptr && present;  // every missing one is reported
    return present;
}

// The folder without a closing slash, so callers add "/" themselves. It is set early in
// run_startup and must not be used before that.
std::string Frame1::world() const
{
    return global_strings->get(GlobalString::world_folder);
}

std::string Frame1::platform() const
{
    return global_strings->get(GlobalString::platform_name);
}

void Frame1::handle_events()
{
    if (!group_startup)
        return;
    // True means that every step went through. On false the next frame is either the one fail
    // chose or, with a holder missing, left unset.
    if (run_startup())
        next_frame = index + 1;
    // Cleared only after the run, whatever its result, so the sequence is not tried again on the
    // next tick.
    group_startup = false;
}

// Only records the failure. The caller must return false straight after it, or handle_events would
// replace frame 3 with the following frame.
void Frame1::fail(const std::string& message)
{
    global_strings->set(GlobalString::error_message, message);
    next_frame = 3;
}

bool Frame1::run_startup()
{
    const std::string app = get_application_folder();
    set_image_bank_path(app + "World/Sprites.dat");
    set_shader_path(app + "Data/Shaders");
    // The font is loaded again only when run_count has changed since the last load, not at each
    // visit to this frame.
    if (run_count != font_loaded_for_run) {
        font_loaded_for_run = run_count;
        load_global_font(app + "Data/Ubuntu-Mono Regular.ttf");
    }
    // These two globals feed platform() and world(), which nearly every path below is built from.
    global_strings->set(GlobalString::platform_name, get_platform_name());
    global_strings->set(GlobalString::world_folder, app + "World");
    // The sequence needs every holder; with one missing it does nothing, like any event whose
    // objects are missing. Nothing in the sequence destroys a holder.
    if (!holders_present())
        return false;

    INI& game = *ini(game_ini);
    game.load_file(app + "Game.ini", true, false);
    // The group stays selected: choose_user_folder reads "Achievement System" from it without
    // naming a group. The same holds for "General" of the world file, which supplies title, author
    // and game modes later on.
    game.set_group("General");
    INI& world_data = *ini(world_ini);
    world_data.load_file(world() + "/World.ini", true, false);
    world_data.set_group("General");
    ini(objects_ini)->load_file(world() + "/Objects/Objects.ini", true, false);

    std::string title = world_data.read_current_string("Title", "");
    std::string author = world_data.read_current_string("Author", "");
    global_strings->set(GlobalString::scratch_text, author + " - " + title);
    if (author.empty() || title.empty() || has_forbidden_title_character(global_strings->get(GlobalString::scratch_text))) {
        fail("Error: Invalid title or author!");
        return false;
    }
    // Checked before any user file is touched, because prepare_user_files falls back on this very
    // file.
    if (!file_is_readable(app + "Data/Default Settings/" + platform() + ".ini")) {
        fail("Error: Invalid platform!");
        return false;
    }

    // The order is fixed: this call sets the save folder and the achievement system, and
    // prepare_user_files uses both.
    choose_user_folder();
    prepare_user_files();

    INI& achievements = *ini(achievements_ini);
    achievements.load_file(world() + "/Achievements/Achievements.ini", true, false);
    // With the system "Internal", for example, the world's file must have the key "Internal Title"
    // in "General".
    if (!achievements.key_exists("General", global_strings->get(GlobalString::achievement_system) + " Title")) {
        fail("Error: The achievement system is unsupported!");
        return false;
    }

    INI& keyboard = *ini(keyboard_ini);
    keyboard.load_file(app + "Data/Keyboard/" + platform() + ".ini", true, false);
    // The count is taken before the loop starts, and the body writes to another group, so the
    // positions in "Aliases" hold still meanwhile.
    run_fast_loop(FastLoop::create_reversed_aliases, keyboard.key_count("Aliases"), [this] { loop_create_reversed_aliases(); });

    INI& settings = *ini(settings_ini);
    settings.set_group("General");
    // The rest of the sequence, the window's opening first, uses no Python: meanwhile the world
    // scripts' translator is made on another thread, until the sequence ends.
    ScriptTranslatorStart translator;
    // Every value but "Full Screen", a missing one included, opens an ordinary window. Full screen
    // needs its hook called first.
    if (settings.read_current_string("Window Mode", "") != "Full Screen")
        manager->create_window(false);
    if (settings.read_current_string("Window Mode", "") == "Full Screen") {
        before_fullscreen_hook(nullptr);
        manager->create_window(true);
    }
    global_strings->set(GlobalString::tutorial, settings.read_current_string("Tutorial", "Enabled"));
    if (settings.read_current_string("Graphics", "") == "High Quality")
        global_values->set(GlobalValue::high_quality_graphics, 1.0);

    ini(creatures_ini)->load_file(world() + "/Creatures.ini", true, false);
    ini(characters_ini)->load_file(world() + "/Characters/Characters.ini", false, false);
    INI& dialog = *ini(dialog_ini);
    dialog.load_file(world() + "/Dialog/Dialog.ini", true, false);
    dialog.set_group("Files");
    // The number of passes is fixed before the first merge, so a file merged on the way cannot
    // lengthen the loop.
    run_fast_loop(FastLoop::merge_dialog_files, dialog.current_key_count(), [this] { loop_merge_dialog_files(); });
    ini(music_ini)->load_file(world() + "/Music/Music.ini", true, false);
    register_sounds();
    return true;
}

// The save folder: the per-user data folder plus the path "Game.ini" names for the platform, or
// "Settings" in the working directory in portable mode. Without a usable path the world gets a
// folder named after its title, so that its files never lie loose among other programs' folders.
void Frame1::choose_user_folder()
{
    INI& game = *ini(game_ini);
    // A missing key keeps the system that is already set, as the present value is its own default.
    global_strings->set(GlobalString::achievement_system, game.read_current_string("Achievement System", global_strings->get(GlobalString::achievement_system)));
    double portable = game.read_number("General", "Portable Mode", 0.0);
    if (portable == 0.0) {
        std::string below = game.read_string("Application Data Paths", platform(), "");
        // Backslashes become '/' first, because names_a_folder splits at '/' only.
        std::replace(below.begin(), below.end(), '\\', '/');
        // The title passed the start-up check, so it is one plain folder name.
        const std::string own = ini(world_ini)->read_current_string("Title", "");
        // A path that leads outside is replaced with a message. An empty one, or one like "./",
        // falls to the second branch and gets the title's folder silently, while "Games/Mine"
        // passes both tests and is kept.
        if (!below.empty() && !is_contained_relative_path(below)) {
            std::cout << "Ignoring application data path outside the data folder: " << below << "; using "
                      << appdata_folder() << "/" << own << std::endl;
            below = own;
        } else if (!names_a_folder(below)) {
            below = own;
        }
        global_strings->set(GlobalString::save_folder, appdata_folder() + "/" + below);
    } else if (portable == 1.0) {
        global_strings->set(GlobalString::save_folder, get_application_folder() + "Settings");
    } else if (global_strings->get(GlobalString::save_folder).empty()) {
        // Other modes keep the folder as it is; an empty one stays in the working directory
        // rather than at the root of the file system.
        global_strings->set(GlobalString::save_folder, ".");
    }
}

void Frame1::prepare_user_files()
{
    const std::string defaults = get_application_folder() + "Data/Default Settings/" + platform() + ".ini";
    const std::string settings_file = global_strings->get(GlobalString::save_folder) + "/Settings - " + platform() + ".ini";
    INI& settings = *ini(settings_ini);
    // A folder that cannot be written, or a file that cannot be read, must not cost the settings
    // themselves: the defaults stay in memory, and only their keeping is lost. A failed save has
    // named the file already.
    bool saved = true;
    // First start: the defaults are loaded and written out as the user's own file, which the next
    // step then reads back.
    if (!file_is_readable(settings_file)) {
        settings.load_file(defaults, true, false);
        saved = settings.save_file(settings_file, true);
    }
    // After a failed save the load is skipped and the defaults from above remain. A negative
    // result means the file could not be read; the defaults are loaded at this point because an
    // existing file bypassed the branch above.
    if (saved && settings.load_file(settings_file, true, false) < 0) {
        settings.load_file(defaults, true, false);
        std::cout << "Settings file " << settings_file
                  << " cannot be read: the default settings are used and will not be kept this time" << std::endl;
    }
    // A second holder keeps the plain defaults, apart from the user's values.
    ini(default_settings_ini)->load_file(defaults, true, false);

    INI& world_data = *ini(world_ini);
    std::string title = world_data.read_current_string("Title", "");
    std::string author = world_data.read_current_string("Author", "");
    // Only the "Internal" system keeps its achievements in a file here, named like "Author -
    // Title, Achievements.ini" in the save folder.
    if (global_strings->get(GlobalString::achievement_system) == "Internal") {
        global_strings->set(GlobalString::achievements_file, author + " - " + title + ", Achievements");
        ini(achievements_savedata)->load_file(global_strings->get(GlobalString::save_folder) + "/" + global_strings->get(GlobalString::achievements_file) + ".ini", false,
                                             false);
    }

    // Assumes a returning player; the search for save slots below corrects this when none is
    // found.
    global_strings->set(GlobalString::game_mode, world_data.read_current_string("Return Game Mode", ""));
    global_strings->set(GlobalString::adventure, world_data.read_current_string("Default Adventure", ""));
    bool any_slot = false;
    // One readable slot is enough, so the search ends at the first, for instance "Author - Title,
    // Green.ini".
    for (const char* slot : {", Red.ini", ", Green.ini", ", Blue.ini"}) {
        if (file_is_readable(global_strings->get(GlobalString::save_folder) + "/" + author + " - " + title + slot)) {
            any_slot = true;
            break;
        }
    }
    if (!any_slot) {
        global_strings->set(GlobalString::game_mode, world_data.read_current_string("Default Game Mode", ""));
        global_strings->set(GlobalString::adventure, world_data.read_current_string("Default Adventure", ""));
    }
}

void Frame1::register_sounds()
{
    INI& sounds = *ini(sounds_ini);
    sounds.load_file(world() + "/Sounds/Sounds.ini", true, false);
    sounds.set_group("Files");
    // Must come before the counting: this loop reads "Files" as the current group, and
    // loop_count_sounds selects other groups.
    run_fast_loop(FastLoop::load_sound_file, sounds.current_key_count(), [this] { loop_load_sound_file(); });
    run_fast_loop(FastLoop::count_sounds, sounds.group_count(), [this] { loop_count_sounds(); });

    INI& ambiance = *ini(ambiance_ini);
    ambiance.load_file(world() + "/Ambiance/Ambiance.ini", true, false);
    ambiance.set_group("Files");
    // Eight fixed names, "Ambiance 0" to "Ambiance 7". A refused path leaves its name unregistered
    // and the others go on.
    for (int k = 0; k < 8; ++k) {
        std::string name = "Ambiance " + int_to_string(k);
        std::string file = ambiance.read_current_string(name, "");
        if (auto path = world_data_path(world(), "Ambiance", file, ".ogg"))
            media->register_sound_file(name, *path);
    }
}

void Frame1::loop_create_reversed_aliases()
{
    INI* keyboard = group_startup ? ini(keyboard_ini) : nullptr;
    if (!keyboard)
        return;
    int n = loop_position(FastLoop::create_reversed_aliases);
    std::string key = keyboard->key_name_at("Aliases", n);
    std::string value = keyboard->key_value_at("Aliases", n);
    // Swaps key and value: "65" = "A" becomes "A" = "65". The key goes through a number on the
    // way, so one that does not parse is stored as 0, and of two keys with the same value the
    // later one remains.
    keyboard->write_string("Reversed Aliases", value, number_to_string(parse_number_or_default(key, 0.0)));
}

void Frame1::loop_merge_dialog_files()
{
    INI* dialog = group_startup ? ini(dialog_ini) : nullptr;
    if (!dialog)
        return;
    // The value is the file's name without extension, read from the group that run_startup
    // selected; the key plays no part.
    std::string file = dialog->current_key_value_at(loop_position(FastLoop::merge_dialog_files));
    if (auto path = world_data_path(world(), "Dialog", file, ".ini"))
        dialog->load_file(*path, false, true);
}

void Frame1::loop_load_sound_file()
{
    INI* sounds = group_startup ? ini(sounds_ini) : nullptr;
    if (!sounds)
        return;
    int n = loop_position(FastLoop::load_sound_file);
    // The key is the name the sound is registered under, the value its file below "Sounds".
    std::string name = sounds->current_key_name_at(n);
    if (auto path = world_data_path(world(), "Sounds", sounds->current_key_value_at(n), ".wav"))
        media->register_sound_file(name, *path);
}

void Frame1::loop_count_sounds()
{
    INI* sounds = group_startup ? ini(sounds_ini) : nullptr;
    if (!sounds)
        return;
    std::string group = sounds->group_name(loop_position(FastLoop::count_sounds));
    // "Files" lists paths rather than the variants of one sound, so it gets no count.
    if (group == "Files")
        return;
    // Selects the group that the inner loop tests and writes to. The inner loop has a name of its
    // own, so its index does not disturb the outer one.
    sounds->set_group(group);
    // Runs until its body finds the first missing "Sound <n>".
    run_fast_loop(FastLoop::count_sound_files, INT_MAX, [this] { loop_count_sound_files(); });
}

void Frame1::loop_count_sound_files()
{
    INI* sounds = group_startup ? ini(sounds_ini) : nullptr;
    if (!sounds) {
        stop_loop(FastLoop::count_sound_files);  // it would otherwise run to INT_MAX
        return;
    }
    int m = loop_position(FastLoop::count_sound_files);
    // Counts upwards until the first gap: with "Sound 0", "Sound 1" and "Sound 3" in the group,
    // the pass at 2 stops the loop and "Sound Files" has grown by 2.
    if (sounds->current_key_exists("Sound " + int_to_string(m))) {
        // The running total lives in the INI object itself, and an absent key counts as 0.
        double counted = sounds->read_current_number("Sound Files", 0.0);
        sounds->write_string(sounds->current_group, "Sound Files", number_to_string(counted + 1));
    } else {
        stop_loop(FastLoop::count_sound_files);
    }
}
