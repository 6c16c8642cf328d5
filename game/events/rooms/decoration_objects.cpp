// The room's decoration objects (Object_62), one per group of the room's object list: each pass of
// "Create Object" makes one decoration, gives it the picture and the drawn properties of its
// definition in the world's "Objects/Objects.ini", applies the room's own settings and places it.
// The effect events move, turn, fade, scale and sync it from these values every tick, and the
// room layering moves it to its drawing layer.
//
// Room keys come from two groups: the pass group (the current group of the room's list) and the
// ID group, "Object " followed by the decoration's object ID. Every step after the creation acts
// on all decorations of the pass's object ID, so a second group of the same ID makes its older
// decorations over as well.
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/active_picture.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/sound/music_sync.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

using Decoration = Object_62;

constexpr int default_tint = 0xFFFFFF;  // white: the picture's own colours
// A drawn number in 1..100 plus the invert chance turns the rotation round when it passes this.
constexpr int invert_draw_range = 100, invert_threshold = 200;
constexpr double hundredths = 100;

// Where the keys of one pass come from.
struct DecorationKeys {
    INI& room;         // the pass group is its current group
    INI& definitions;  // the definition group is its current group
    std::string id_group;

    std::string pass_text(const std::string& key) const { return room.read_current_string(key, ""); }
    double pass_number(const std::string& key, double fallback) const { return room.read_current_number(key, fallback); }
    std::string id_text(const std::string& key) const { return room.read_string(id_group, key, ""); }
    double id_number(const std::string& key, double fallback) const { return room.read_number(id_group, key, fallback); }
    std::string text(const std::string& key, const std::string& fallback) const
    {
        return definitions.read_current_string(key, fallback);
    }
    double number(const std::string& key) const { return definitions.read_current_number(key, 0); }
    // A value between the definition's "<name> Min" and "<name> Max", in steps of a hundredth.
    double range(const std::string& name) const
    {
        return random_int_range(static_cast<float>(number(name + " Min") * hundredths),
                                static_cast<float>(number(name + " Max") * hundredths)) /
               hundredths;
    }
    // An override of the pass group that is present (not empty) sets its number: 0 when the text
    // does not start with one.
    template <typename Apply>
    void override_by(const std::string& key, Apply apply) const
    {
        const std::string value = pass_text(key);
        if (!value.empty())
            apply(value);
    }
    // The sync steps run only for a definition that routes the sync somewhere.
    bool synced() const { return text("Sync Routing", "Null Routing") != "Null Routing"; }
};

// Runs each action over every decoration, one action after the other, on the pictures they are.
template <typename... Actions>
void each(const SelectionList& decorations, Actions... actions)
{
    for_each_action<ActivePicture>(decorations, actions...);
}

void set(ActivePicture* decoration, int index, double value)
{
    set_value(decoration, index, value);
}

// 1 or -1: the rotation turns round with the definition's chance in per cent.
double rotation_sign(const DecorationKeys& keys)
{
    const float draw = static_cast<float>(randrange(invert_draw_range) + 1 + keys.number("Rotation Speed Invert Chance"));
    return map_range(nearest_of_two(draw, 0, invert_threshold), 0, invert_threshold, 1, -1, false);
}

void load_picture(Frame& frame, ActivePicture* decoration, const DecorationKeys& keys)
{
    const auto path =
        world_data_path(frame.global_strings->get(GlobalString::world_folder), "Objects", keys.text("Image", ""), ".png");
    if (path)
        decoration->load(*path);
    else
        decoration->release_image();
}

void take_definition(Frame& frame, const SelectionList& decorations, const DecorationKeys& keys)
{
    using D = Decoration;
    each(decorations, [&](auto* d) { set_string(d, D::definition, keys.pass_text("Object")); },
         [&](auto* d) { load_picture(frame, d, keys); },
         [&](auto* d) { d->set_blend_rgb(saturate_to_int(keys.id_number("RGB Coefficient", default_tint))); },
         [&](auto* d) { set(d, D::rotation_speed, keys.range("Rotation Speed")); },
         [&](auto* d) { set(d, D::rotation_speed, value_of(d, D::rotation_speed) * rotation_sign(keys)); },
         [&](auto* d) { set(d, D::base_angle, keys.number("Angle") + keys.id_number("Angle", 0)); },
         [&](auto* d) { set(d, D::transparency, keys.range("Transparency")); },
         [&](auto* d) { set(d, D::scale_percent, keys.range("Scale")); },
         [&](auto* d) { set(d, D::movement_speed, keys.range("Movement Speed")); },
         [&](auto* d) { set(d, D::movement_direction, keys.id_number("Movement Angle", 0)); },
         [&](auto* d) { set(d, D::return_while_invisible, keys.number("Return While Invisible")); },
         [&](auto* d) { set(d, D::follow_player, keys.id_number("Follow Player", 0)); },
         [&](auto* d) { set(d, D::angle_instability, keys.number("Angle Instability")); });
}

void take_oscillators_and_sync(const SelectionList& decorations, const DecorationKeys& keys)
{
    using D = Decoration;
    each(decorations, [&](auto* d) { set(d, D::oscillator_a_phase, keys.range("Oscillator A Offset")); },
         [&](auto* d) { set(d, D::oscillator_a_step, keys.range("Oscillator A Frequency")); },
         [&](auto* d) { set(d, D::oscillator_a_amount, keys.range("Oscillator A Amount")); },
         [&](auto* d) { set_string(d, D::oscillator_a_routing, keys.text("Oscillator A Routing", "")); },
         [&](auto* d) { set(d, D::oscillator_b_phase, keys.range("Oscillator B Offset")); },
         [&](auto* d) { set(d, D::oscillator_b_step, keys.range("Oscillator B Frequency")); },
         [&](auto* d) { set(d, D::oscillator_b_amount, keys.range("Oscillator B Amount")); },
         [&](auto* d) { set_string(d, D::oscillator_b_routing, keys.text("Oscillator B Routing", "")); },
         [&](auto* d) { set(d, D::sync_inertia, keys.number("Sync Inertia")); },
         [&](auto* d) { set(d, D::sync_amount, keys.number("Sync Amount")); },
         [&](auto* d) { set_string(d, D::sync_track, keys.text("Sync Track", "0")); },
         [&](auto* d) { set_string(d, D::sync_routing, keys.text("Sync Routing", "")); },
         [&](auto* d) { set_string(d, D::identifier, keys.pass_text("Identifier")); });
}

// A mirrored decoration mirrors its hot spot's offset across the picture too.
void place(Frame& frame, const SelectionList& decorations, const DecorationKeys& keys)
{
    using D = Decoration;
    if (keys.id_number("Flip", 0) == 1)
        each(decorations, [](auto* d) { d->toggle_flip_x(); }, [](auto* d) { set(d, D::flipped, 1); });
    if (keys.id_number("Invert Sync Amount", 0) == 1)
        each(decorations, [](auto* d) { set(d, D::sync_amount, 0 - value_of(d, D::sync_amount)); });
    const double origin_x = frame.global_values->get(GlobalValue::grid_origin_x);
    const double origin_y = frame.global_values->get(GlobalValue::grid_origin_y);
    each(
        decorations,
        [&](auto* d) {
            const float mirror = map_range(static_cast<float>(value_of(d, D::flipped)), 0, 1, 1, -1, false);
            d->set_hotspot(saturate_to_int(d->image_width() / 2 + keys.number("X Hotspot") * mirror),
                           saturate_to_int(d->image_height() / 2 + keys.number("Y Hotspot")));
        },
        [&](auto* d) { d->set_x(saturate_to_int(origin_x + keys.pass_number("X", 0))); },
        [&](auto* d) { d->set_y(saturate_to_int(origin_y + keys.pass_number("Y", 0))); },
        [](auto* d) { set(d, D::home_x, d->x); }, [](auto* d) { set(d, D::home_y, d->y); });
}

// The room's overrides; a decoration made while the sync source plays on a beat of its pattern
// starts at its full sync amount.
void apply_room_settings(Frame& frame, const SelectionList& decorations, const DecorationKeys& keys)
{
    using D = Decoration;
    each(decorations, [&](auto* d) { set(d, D::depth, keys.number("Layer")); });
    keys.override_by("Layer Override", [&](const std::string& text) {
        each(decorations, [&](auto* d) { set(d, D::depth, parse_number_or_default(text, 0)); });
    });
    keys.override_by("Sync Track Override",
                     [&](const std::string& text) { each(decorations, [&](auto* d) { set_string(d, D::sync_track, text); }); });
    if (keys.synced())
        read_sync_track(frame, string_of(decorations.front(), D::sync_track));
    if (keys.synced() && on_sync_beat(frame))
        each(decorations, [](auto* d) { set(d, D::sync_output, value_of(d, D::sync_amount)); });
    if (!keys.id_text("Scale Multiplier").empty())
        each(decorations, [&](auto* d) {
            set(d, D::scale_percent, value_of(d, D::scale_percent) * keys.pass_number("Scale Multiplier", 0));
        });
    keys.override_by("Transparency Override", [&](const std::string& text) {
        each(decorations, [&](auto* d) { set(d, D::transparency, parse_number_or_default(text, 0)); });
    });
    keys.override_by("Movement Speed Override", [&](const std::string& text) {
        each(decorations, [&](auto* d) { set(d, D::movement_speed, parse_number_or_default(text, 0)); });
    });
}

}  // namespace

// Nothing in a pass switches a group, so the room-contents gate is tested once for all its steps.
bool Frame3::loop_create_object()
{
    auto* room = first_instance<WorldBinInidataForTemporaryReading_35>(*this);
    auto* definitions = first_instance<ObjectsIni_4>(*this);
    if (!group_is_on(group_room_contents) || !room || !definitions)
        return true;
    room->set_group(room->group_name(loop_position(FastLoop::create_object)));
    definitions->set_group(room->read_current_string("Object", ""));
    const double id = room->read_current_number("Object ID", 0);
    set_value(create_room_object<Object_62>(*this, 0, 0, 0), Decoration::object_id, id);
    const SelectionList decorations = kept(type_instances<Object_62>(*this), [id](FrameObject* decoration) {
        return value_of(decoration, Decoration::object_id) == id;
    });
    const DecorationKeys keys{*room, *definitions, "Object " + number_to_string(id)};
    take_definition(*this, decorations, keys);
    take_oscillators_and_sync(decorations, keys);
    place(*this, decorations, keys);
    apply_room_settings(*this, decorations, keys);
    return true;
}
