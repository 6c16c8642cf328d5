// The last four steps of a room load: the new room's decoration objects, the player and the
// robots take their places in the drawing order; the scripts hear that the room is loaded; the
// minimaps, tile modifiers and room borders are applied; and the blackout lifts, handing over to
// the controls and running play.
#include <limits>
#include <string>

#include "engine/core/game_manager.h"
#include "engine/objects/active.h"
#include "engine/objects/layer_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// A decoration's draw-order key sorts by depth class, then row, then column: the weights keep a
// row below every depth class and a column below every row.
constexpr double draw_order_row_weight = 800;
constexpr double draw_order_depth_weight = 409600;

// Depth classes and the layer that holds each range of them.
struct DepthRange {
    double lowest, highest;
    int layer;
};
constexpr double unbounded = std::numeric_limits<double>::infinity();
constexpr DepthRange depth_layers_behind_player[] = {{-unbounded, 5, 1}};
constexpr DepthRange depth_layers_in_front[] = {{6, 8, 3}, {9, 10, 4}, {11, unbounded, 6}};

// The room borders, in the order they are pasted; each asks for the paste in the same value.
constexpr int border_types[] = {TopBorder_105::type_id, RightBorder_108::type_id, BottomBorder_106::type_id,
                                LeftBorder_107::type_id};
static_assert(RightBorder_108::solid == TopBorder_105::solid && BottomBorder_106::solid == TopBorder_105::solid &&
              LeftBorder_107::solid == TopBorder_105::solid);

// Minimap: A picks the save slot whose map it draws, by colour.
constexpr const char* minimap_slots[] = {"Red", "Green", "Blue"};

// Decorations of the depth range move to its layer, which is then sorted by row and column
// within each depth class (from the back: smaller classes, then upper rows, then left).
void layer_decorations(Frame& frame, const DepthRange& range)
{
    bool any = false;
    for (FrameObject* decoration : type_instances<Object_62>(frame)) {
        const double depth = value_of(decoration, Object_62::depth);
        if (!(depth >= range.lowest && depth <= range.highest))
            continue;
        any = true;
        set_value(decoration, Object_62::draw_order_key, decoration->x + draw_order_row_weight * decoration->y + draw_order_depth_weight * depth);
        decoration->set_layer(range.layer);
    }
    if (!any)
        return;
    if (auto* layers = first_instance<LayerObject_63>(frame)) {
        layers->set_current_layer(range.layer);
        layers->sort_layer_by_value(Object_62::draw_order_key, 0);
    }
}

}  // namespace

void Frame3::events_room_layering()
{
    for (const DepthRange& range : depth_layers_behind_player)
        layer_decorations(*this, range);
    const SelectionList players = qualifier_instances(qualifier_player);
    for (FrameObject* body : players)
        body->move_to_back();
    if (FrameObject* reference = first_instance<PlayerLayerReference_196>(*this))
        for (FrameObject* body : players)
            body->move_behind(reference);
    run_event_foreach_over_robots(*this, loop_z_order_robot, qualifier_instances(qualifier_engines));
    if (leaving_group())
        return;
    for (const DepthRange& range : depth_layers_in_front)
        layer_decorations(*this, range);
}

void Frame3::events_room_loaded_hook()
{
    for (int type : border_types)
        for (FrameObject* border : instances_of(type))
            set_value(border, TopBorder_105::solid, 0);
    // A room may load after a start and a death at once: the hook then hears both.
    FrameObject* room = first_instance<FrameVariables_57>(*this);
    if (value_of(room, FrameVariables_57::room_after_start) == 0 && value_of(room, FrameVariables_57::room_after_death) == 0) {
        call_script_hook(std::string("room_loaded"), std::string("Normal"));
        if (leaving_group())
            return;
    }
    if (value_of(room, FrameVariables_57::room_after_start) == 1) {
        call_script_hook(std::string("room_loaded"), std::string("Startup"));
        if (leaving_group())
            return;
    }
    if (value_of(room, FrameVariables_57::room_after_death) == 1)
        call_script_hook(std::string("room_loaded"), std::string("After Death"));
}

void Frame3::events_room_finish()
{
    for (int slot = 0; slot < int(std::size(minimap_slots)); ++slot)
        for (FrameObject* minimap : type_instances<Minimap_193>(*this))
            if (value_of(minimap, Minimap_193::slot) == slot)
                set_string(minimap, Minimap_193::slot_name, minimap_slots[slot]);
    run_event_foreach(loop_minimap, type_instances<Minimap_193>(*this));
    if (leaving_group())
        return;
    run_event_foreach(loop_apply_tile_modifier, type_instances<TileModifier_101>(*this));
    if (leaving_group())
        return;
    // Only marked secret passages stay (hidden): they sparkle while the player passes.
    if (global_values->get(GlobalValue::show_hidden_objects) == 0)
        for (FrameObject* modifier : type_instances<TileModifier_101>(*this))
            if (string_of(modifier, TileModifier_101::mode) != "Marked Secret Passage")
                modifier->destroy();
    if (global_values->get(GlobalValue::show_hidden_objects) == 1)
        for (FrameObject* modifier : type_instances<TileModifier_101>(*this))
            modifier->set_visible(true);
    for (int type : border_types)
        for (FrameObject* border : instances_of(type))
            if (value_of(border, TopBorder_105::solid) == 1)
                as_active(border)->paste_into_background(1);
}

void Frame3::events_blackout()
{
    FrameObject* room = first_instance<FrameVariables_57>(*this);
    set_value(room, FrameVariables_57::room_after_start, 0);
    set_value(room, FrameVariables_57::room_after_death, 0);
    if (FrameObject* blackout = first_instance<Blackout_147>(*this))
        blackout->set_visible(false);
    manager->set_framerate(saturate_to_int(global_values->get(GlobalValue::play_frame_rate)));
    activate_group(group_controls);
    end_group(group_room_loading);
    activate_group(group_running_game);
}
