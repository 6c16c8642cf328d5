// Frame 2, "Game": the frame in which the game is played. Its start decodes the image bank once
// per process, sets the event-group flags, builds the 15 layers and the initial instances, arms
// the on-activation events and registers the script functions. Its event list, loop bodies and
// script functions live in game/events, one file per group.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/frame.h"
#include "engine/data/python_bridge.h"
#include "game/events/foreach_loops.h"
#include "game/frames/frame3_groups.h"
#include "game/frames/script_functions.h"

class Frame3 : public Frame {
public:
    static constexpr int activation_count = 71;

    explicit Frame3(GameManager* manager);

    void on_start() override;
    void handle_events() override;

    bool group(Frame3Group which) const { return group_flags[which] != 0; }
    // Switches a group on and arms every on-activation event inside it, inner groups included
    // (also when it is on already).
    void activate_group(Frame3Group which);
    void deactivate_group(Frame3Group which) { group_flags[which] = 0; }
    // The group and every group around it are on.
    bool group_is_on(Frame3Group which) const;
    // Takes an on-activation event's one-shot: true when it was pending (it is no longer).
    bool take_one_shot(int index);

    // Script functions: each reads its arguments from the call's tuple and leaves its result in
    // script_result (see script_call.cpp for the call around them).
#define TARNOK_DECLARE_SCRIPT_FUNCTION(name) void name(PyObject* args);
    TARNOK_SCRIPT_FUNCTIONS(TARNOK_DECLARE_SCRIPT_FUNCTION)
#undef TARNOK_DECLARE_SCRIPT_FUNCTION

    // The result of the script call in progress: takes the new reference and drops the one it
    // replaces.
    void set_script_result(PyObject* value);

    // For-each loops: the body of the loop runs once per object of a copy of the selection, the
    // object stored in the loop's foreach_instance first.
    void run_foreach_loop(ForeachLoop loop, const SelectionList& selection);
    // Runs the body of the loop of that name (compared byte for byte) for one object; false for
    // an unknown name.
    bool run_named_foreach_loop(const std::string& name, FrameObject* object);
    FrameObject* foreach_object(ForeachLoop loop) const { return foreach_instance[loop]; }

    // For-each bodies of the script functions.
    bool foreach_get_keyboard_key(FrameObject* object);
    bool foreach_get_general_setting(FrameObject* object);
    bool foreach_inventory_refresh_item(FrameObject* object);
    bool foreach_inventory_refresh_number(FrameObject* object);
    bool foreach_sprite_list_itemidentifiers_false(FrameObject* object);
    bool foreach_sprite_list_itemidentifiers_true(FrameObject* object);
    bool foreach_sprite_door_list_identifiers_false(FrameObject* object);
    bool foreach_sprite_door_list_identifiers_true(FrameObject* object);
    bool foreach_check_function_enter(FrameObject* object);
    bool foreach_check_function_leave(FrameObject* object);
    bool foreach_sprite_item_pickup(FrameObject* object);

    // Save-game, game state, achievement, sound and player functions: the fast-loop bodies that
    // fill their list results.
    void loop_list_savegame_keys();
    void loop_list_savegame_groups();
    void loop_list_achievements();

    // The world map (script functions map_*): the stamp that pastes one map picture, the reading
    // of a room's settings from the archive, and the bodies of the map's fast loops.
    //
    // Moves the hidden map drawer onto the cell, shows that frame of the direction (clamped to
    // the direction's frames) and pastes it into the layer's background; gives the frame shown.
    int stamp_map_picture(int cell_x, int cell_y, int direction, int frame, int layer);
    // Loads the workspace's text into the scratch INI, replacing its contents, with "General" as
    // its current group. An unknown name reads the archive's current workspace again.
    void load_room_settings(const std::string& workspace);
    bool loop_create_map_x();
    bool loop_create_map_y();
    bool loop_create_map_target();
    bool loop_check_room_availability();

    std::array<std::uint8_t, group_count> group_flags{};
    // One-shot flags of the on-activation events, in the order of those events in the list.
    std::array<std::uint8_t, activation_count> activation_pending{};
    PyObject* script_args = nullptr;    // the argument tuple of the script call in progress
    PyObject* script_result = nullptr;  // what that call returns
    // The current instance of each named for-each loop, written before each pass of its body.
    std::array<FrameObject*, foreach_loop_count> foreach_instance{};

private:
    void preload_image_bank();
};

// Binds the 85 script functions in "interface.functions" to the game frame's methods.
void register_script_functions();
