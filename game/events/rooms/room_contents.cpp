// The room's contents, built in one pass of the room loading from the world archive: the room's
// script, its settings (background gradient, ambiance and music), its three tile layers, its
// robots, decoration objects and sprites; then the created objects are moved from the tile grid's
// coordinates onto the screen and set up for play.
//
// A room's workspaces in the archive are named by its key, "x,y" with both numbers in the default
// number format, and a suffix: " Script", " Settings", " Tiles", " Robots", " Objects" and
// " Sprites". A workspace the archive does not hold leaves the previous one selected, so that
// step reads the previous workspace again.
#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "engine/data/binary_array.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/rooms/tileset_pasters.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

constexpr int room_rows = 18;

// The loops that paste the room's solid objects into the obstacle mask, in their order.
constexpr std::pair<ForeachLoop, int> obstacle_mask_loops[] = {
    {loop_danger_sync_block_mask, DangerSyncBlock_209::type_id},
    {loop_attack_block_collision_mask, AttackBlock_91::type_id},
    {loop_shift_block_collision_mask, ShiftBlock_92::type_id},
    {loop_conductor_block_collision_mask, ConductorBlock_99::type_id},
    {loop_door_collision_mask, Door_119::type_id},
};

// Checkpoints and functions keep their reach in the same two values.
static_assert(Checkpoint_100::half_width == Function_139::half_width &&
              Checkpoint_100::half_height == Function_139::half_height);

std::string room_key(const Frame& frame)
{
    return number_to_string(frame.global_values->get(GlobalValue::room_x)) + "," +
           number_to_string(frame.global_values->get(GlobalValue::room_y));
}

// Selects the room's workspace of that suffix and, when given an INI, parses it into it, replacing
// what it held.
BinaryArray* select_room_workspace(Frame& frame, const std::string& suffix, INI* parsed_into = nullptr)
{
    auto* archive = first_instance<WorldBinForTemporaryReading_34>(frame);
    if (!archive)
        return nullptr;
    archive->select_workspace(room_key(frame) + suffix);
    if (parsed_into)
        parsed_into->load_string(archive->read_bytes(0, archive->workspace_size()), false);
    return archive;
}

// Parses the room's list (robots, objects or sprites) into the scratch INI without the two
// groups that are no entries, and gives the number of entries.
int load_room_list(Frame& frame, const std::string& suffix, const std::string& null_group)
{
    auto* list = first_instance<WorldBinInidataForTemporaryReading_35>(frame);
    if (!list)
        return 0;
    select_room_workspace(frame, suffix, list);
    list->delete_group(null_group);
    list->delete_group("General");
    return list->group_count();
}

void load_or_clear(Frame& frame, int paster_type, const std::optional<std::string>& path)
{
    if (auto* paster = static_cast<ActivePicture*>(frame.instance_of_type(paster_type))) {
        if (path)
            paster->load(*path);
        else
            paster->release_image();
    }
}

// The tileset pictures and masks that the room's tile data name. A name that would leave the
// world's folder gives neither picture, and is said once.
void load_tilesets(Frame& frame)
{
    auto* tiles = first_instance<WorldBinInidataForTemporaryReading_35>(frame);
    select_room_workspace(frame, " Tiles", tiles);
    if (!tiles)
        return;
    tiles->set_group("Tile Map");
    const std::string world = frame.global_strings->get(GlobalString::world_folder);
    std::optional<std::string> tilesets[3], masks[3];
    for (int n = 0; n < 3; ++n) {
        const std::string name = tiles->read_string("General", "Tileset " + std::to_string(n), "");
        tilesets[n] = world_data_path(world, "Tilesets", name, ".png");
        if (tilesets[n])
            masks[n] = world_data_path(world, "Masks", name, ".png");
    }
    for (int n = 0; n < 3; ++n)
        load_or_clear(frame, tileset_pasters[n].picture_type, tilesets[n]);
    for (int n = 0; n < 3; ++n)
        load_or_clear(frame, tileset_pasters[n].mask_type, masks[n]);
}

// Room objects are placed in the tile grid's coordinates; the grid's origin on screen is added.
void move_onto_screen(Frame& frame, FrameObject* object)
{
    object->set_x(saturate_to_int(frame.global_values->get(GlobalValue::grid_origin_x) + object->x));
    object->set_y(saturate_to_int(frame.global_values->get(GlobalValue::grid_origin_y) + object->y));
}

void move_onto_screen(Frame& frame, const SelectionList& objects)
{
    for (FrameObject* object : objects)
        move_onto_screen(frame, object);
}

void show_hidden_objects(Frame& frame)
{
    for (FrameObject* checkpoint : type_instances<Checkpoint_100>(frame)) {
        checkpoint->set_visible(true);
        as_active(checkpoint)->force_frame(65535);
    }
    for (const int type : {Function_139::type_id, DancyArea_146::type_id, Minimap_193::type_id})
        for (FrameObject* object : frame.instances_of(type))
            object->set_visible(true);
}

// Flyers and fireflies keep the place the room gave them as their home.
void set_creature_homes(Frame& frame)
{
    for (FrameObject* flyer : type_instances<Flyer_149>(frame)) {
        set_value(flyer, Flyer_149::home_x, flyer->x);
        set_value(flyer, Flyer_149::home_y, flyer->y);
        set_value(flyer, Flyer_149::exact_x, flyer->x);
        set_value(flyer, Flyer_149::exact_y, flyer->y);
    }
    for (FrameObject* firefly : type_instances<Firefly_151>(frame)) {
        set_value(firefly, Firefly_151::home_x, firefly->x);
        set_value(firefly, Firefly_151::home_y, firefly->y);
    }
}

// Hide blocks of mode 0 are solid and hidden; both kinds turn by a random quarter.
void set_up_hide_blocks(Frame& frame)
{
    for (FrameObject* block : type_instances<HideBlock_114>(frame))
        if (value_of(block, HideBlock_114::mode) == 0) {
            block->blend_color.set_inverted_alpha(255);
            as_active(block)->set_animation(13);
            as_active(block)->paste_into_background(1);
            as_active(block)->set_animation(12);
            as_active(block)->set_angle(90 * randrange(4));
        }
    for (FrameObject* block : type_instances<HideBlock_114>(frame))
        if (value_of(block, HideBlock_114::mode) == 1) {
            as_active(block)->set_animation(12);
            as_active(block)->set_angle(90 * randrange(4));
        }
}

// Switch blocks of the side that the saved status names (1 + status) are solid; those of the
// other side show their open frame, faint. Time blocks alike, by the green-switch timer: the set
// of the state nearest to the timer (0 on a tie, compared in single precision) is solid.
void set_up_switched_blocks(Frame& frame)
{
    auto* save = first_instance<Savedata_85>(frame);
    const double status = save ? save->read_current_number("Switch Block Status", 0) : 0;
    const auto solid = [](FrameObject* block) {
        block->blend_color.set_inverted_alpha(255);
        as_active(block)->paste_into_background(1);
        block->blend_color.set_inverted_alpha(0);
    };
    for (FrameObject* block : type_instances<SwitchBlock_84>(frame))
        if (block->is_direction(saturate_to_int(status + 1)))
            solid(block);
    for (FrameObject* block : type_instances<SwitchBlock_84>(frame))
        if (block->is_direction(saturate_to_int(2 - status))) {
            as_active(block)->force_frame(1);
            block->blend_color.set_inverted_alpha(192);
        }

    const float timer = static_cast<float>(
        value_of(first_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(frame),
                 CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks));
    const double solid_set = std::fabs(timer - 1.0f) < std::fabs(timer) ? 1 : 0;
    for (FrameObject* block : type_instances<TimeBlock_109>(frame))
        if (value_of(block, TimeBlock_109::solid_state) == solid_set)
            solid(block);
    for (FrameObject* block : type_instances<TimeBlock_109>(frame))
        if (value_of(block, TimeBlock_109::solid_state) == 1 - solid_set) {
            block->blend_color.set_inverted_alpha(192);
            as_active(block)->force_frame(1);
        }
}

int direction_mask(std::initializer_list<int> directions)
{
    int mask = 0;
    for (int direction : directions)
        mask |= 1 << direction;
    return mask;
}

// Checkpoints and functions reach as far sideways and up and down as their direction says;
// functions 5 to 13 are triggers that the player uses, 8 to 10 only as the character and 11 to 13
// only as the ball, facing left (6, 9, 12) or right (7, 10, 13).
void set_up_reaches(Frame3& frame)
{
    const auto each = [&frame](int type, int mask, auto action) {
        for (FrameObject* object : frame.instances_of(type))
            if (object->direction_in_mask(mask))
                action(object);
    };
    const auto reach = [](double sideways, double vertical) {
        return [=](FrameObject* object) {
            if (sideways >= 0)
                set_value(object, Checkpoint_100::half_width, sideways);
            if (vertical >= 0)
                set_value(object, Checkpoint_100::half_height, vertical);
        };
    };
    constexpr double unchanged = -1;
    const int checkpoint = Checkpoint_100::type_id;
    each(checkpoint, direction_mask({1}), reach(12, unchanged));
    each(checkpoint, direction_mask({2}), reach(unchanged, 12));
    each(checkpoint, direction_mask({3}), reach(58, 58));
    each(checkpoint, direction_mask({4}), reach(14, 14));
    if (frame.global_strings->get(GlobalString::game_mode) == "Game" &&
        value_of(first_instance<FrameVariables_57>(frame), FrameVariables_57::room_after_start) == 0)
        for (FrameObject* save_point : type_instances<SavePoint_120>(frame))
            set_value(save_point, SavePoint_120::ready, 1);
    const int function = Function_139::type_id;
    each(function, direction_mask({1}), reach(12, unchanged));
    each(function, direction_mask({2}), reach(unchanged, 12));
    each(function, direction_mask({3}), reach(58, 58));
    each(function, direction_mask({4}), reach(14, 14));
    each(function, direction_mask({5, 6, 7, 8, 9, 10, 11, 12, 13}), reach(33, 28));
    each(function, direction_mask({8, 9, 10}), [](FrameObject* f) { set_string(f, Function_139::body, "Quobb"); });
    each(function, direction_mask({11, 12, 13}), [](FrameObject* f) { set_string(f, Function_139::body, "Ball"); });
    each(function, direction_mask({6, 9, 12}), [](FrameObject* f) { set_value(f, Function_139::facing, -1); });
    each(function, direction_mask({7, 10, 13}), [](FrameObject* f) { set_value(f, Function_139::facing, 1); });
}

// Tall grass grows in three forms of random size; droppers hanging upside down drop upwards.
void set_up_grass_and_droppers(Frame& frame)
{
    const SelectionList grass = kept(type_instances<SimpleAnimation_148>(frame),
                                     [](FrameObject* a) { return as_active(a)->get_animation() == 19; });
    for (FrameObject* blade : grass)
        as_active(blade)->force_frame(10 * randrange(3));
    for (FrameObject* blade : grass)
        blade->set_y(blade->y - 17);
    for (FrameObject* blade : grass)
        as_active(blade)->set_x_scale(random_float_range(0.6f, 1.0f));
    for (FrameObject* blade : grass)
        as_active(blade)->set_y_scale(random_float_range(0.4f, 1.7f));
    for (FrameObject* animation : type_instances<SimpleAnimation_148>(frame))
        if (as_active(animation)->get_animation() == 20)
            set_value(animation, LayeredSprite::sprite_layer, 1);
    for (FrameObject* dropper : type_instances<Dropper_97>(frame))
        if (dropper->is_direction(2))
            set_value(dropper, Dropper_97::drop_gravity, 0 - value_of(dropper, Dropper_97::drop_gravity));
}

}  // namespace

void Frame3::events_room_contents()
{
    // The script's errors name the archive and the entry it comes from.
    BinaryArray* script = select_room_workspace(*this, " Script");
    call_script_global("script_save", std::string("room_script"),
                       script ? script->read_bytes(0, script->workspace_size()) : std::string(),
                       global_strings->get(GlobalString::world_folder) + "/World.bin: " + room_key(*this) + " Script");
    if (leaving_group())
        return;

    auto* settings = first_instance<WorldBinSettings_121>(*this);
    select_room_workspace(*this, " Settings", settings);
    if (settings) {
        settings->set_group("General");
        set_background_color(saturate_to_int(settings->read_current_number("Gradient Top", 0)));
        if (FrameObject* gradient = first_instance<GradientBottom_45>(*this))
            gradient->set_shader_parameter("r", settings->read_current_number("Gradient Bottom", 0));
    }
    if (auto* ambiance = first_instance<RoomAmbianceSettings_155>(*this))
        ambiance->reset();
    run_event_loop(FastLoop::load_ambiance_setting, 7, [this] { loop_load_ambiance_setting(); });
    if (leaving_group())
        return;
    if (value_of(first_instance<ScriptedAmbianceFade_203>(*this), ScriptedAmbianceFade_203::volume_percent) == 0)
        for (FrameObject* emitter : type_instances<AmbianceEmitter_154>(*this))
            set_value(emitter, AmbianceEmitter_154::volume, 0);
    run_event_foreach(loop_apply_ambiance_settings_to_emitters, type_instances<AmbianceEmitter_154>(*this));
    if (leaving_group())
        return;
    for (FrameObject* emitter : type_instances<AmbianceEmitter_154>(*this))
        set_value(emitter, AmbianceEmitter_154::fade_position, 0);
    activate_group(group_room_music);
    if (!run_group(group_room_music, &Frame3::events_room_music))
        return;

    load_tilesets(*this);
    run_event_loop(FastLoop::render_y_tile, room_rows, [this] { loop_render_y_tile(); });
    if (leaving_group())
        return;
    run_event_loop(FastLoop::create_robot, load_room_list(*this, " Robots", "Null Robot"), [this] { loop_create_robot(); });
    if (leaving_group())
        return;
    for (const int* parts : {qualifier_sensors, qualifier_engines, qualifier_arms})
        move_onto_screen(*this, qualifier_instances(parts));
    run_event_loop(FastLoop::create_object, load_room_list(*this, " Objects", "Null Object"), [this] { loop_create_object(); });
    if (leaving_group())
        return;
    run_event_loop(FastLoop::prepare_create_sprite, load_room_list(*this, " Sprites", "Null Sprite"),
                   [this] { loop_prepare_create_sprite(); });
    if (leaving_group())
        return;
    move_onto_screen(*this, qualifier_instances(qualifier_sprites));
    for (FrameObject* item : type_instances<ItemSprite_129>(*this)) {
        move_onto_screen(*this, item);
        set_value(item, ItemSprite_129::home_x, item->x);
        set_value(item, ItemSprite_129::home_y, item->y);
    }
    if (global_values->get(GlobalValue::show_hidden_objects) == 1)
        show_hidden_objects(*this);
    for (const auto& [loop, type] : obstacle_mask_loops) {
        run_event_foreach(loop, instances_of(type));
        if (leaving_group())
            return;
    }
    set_creature_homes(*this);
    set_up_hide_blocks(*this);
    set_up_switched_blocks(*this);
    set_up_reaches(*this);
    run_event_foreach(loop_configure_walker, type_instances<Walker_144>(*this));
    if (leaving_group())
        return;
    set_up_grass_and_droppers(*this);
}

void Frame3::events_room_music()
{
    auto* settings = first_instance<WorldBinSettings_121>(*this);
    if (settings && settings->read_current_number("Keep Old Music Settings", 0) == 1) {
        end_group(group_room_music);
        return;
    }
    auto* music = first_instance<MusicList_157>(*this);
    if (settings && music) {
        music->reset();
        music->write_string("General", "Music Group", settings->read_current_string("Music Group", ""));
        set_string(first_instance<MusicIni_19>(*this), MusicIni_19::sync_source,
                   settings->read_current_string("Sync Source", ""));
        for (int k = 0; k < 4; ++k) {
            const std::string name = settings->read_current_string("Music " + std::to_string(k), "");
            if (!name.empty())
                music->write_current_number(name, 1);
        }
    }
    end_group(group_room_music);
}
