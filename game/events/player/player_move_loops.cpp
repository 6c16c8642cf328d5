// The character's pixel steps against the obstacle mask of its layer, so that it never ends a
// tick inside a wall: the vertical move of a tick first and completely, then the horizontal one,
// which climbs and descends slopes of one pixel per step. Crossing an edge of the frame leaves
// the room by that side. Every free step lets checkpoints and function areas react to the pixel.
//
// Each event of a body first tests the groups around it, since an earlier event of the same pass,
// or a loop that it started, may have switched one off.
#include <algorithm>

#include "engine/objects/maths.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/player/player_character.h"
#include "game/frames/frame3.h"

namespace {

SelectionList characters(Frame3& frame)
{
    return type_instances<Quobb_52>(frame);
}

SelectionList characters_where(Frame3& frame, bool (*condition)(FrameObject*))
{
    return kept(characters(frame), condition);
}

bool overlaps_level(FrameObject* character)
{
    return character->overlaps_background();
}

// Crossing an edge switches running play off and room leaving on, by that side.
void leave_room(Frame3& frame, const char* side)
{
    if (auto* variables = first_instance<FrameVariables_57>(frame))
        set_string(variables, FrameVariables_57::left_by_side, side);
    frame.deactivate_group(group_running_game);
    frame.activate_group(group_room_leaving);
}

// One of the two move loops: its group, the character's values on its axis and the sides of the
// room at its two ends.
struct MoveAxis {
    Frame3Group group;
    int step, speed, move;
    bool vertical;
    const char* low_side;   // left or top, crossed below 0
    const char* high_side;  // right or bottom, crossed beyond the logical size
};
constexpr MoveAxis vertical_move{group_player_y_move, Quobb_52::step_y, Quobb_52::speed_y, Quobb_52::move_y, true,
                                 "Top", "Bottom"};
constexpr MoveAxis horizontal_move{group_player_x_move, Quobb_52::step_x, Quobb_52::speed_x, Quobb_52::move_x, false,
                                   "Left", "Right"};

// The move of this tick ends one pixel before the obstacle.
void stop_before_obstacle(Frame3& frame, const SelectionList& blocked, const MoveAxis& axis)
{
    if (blocked.empty())
        return;
    for (FrameObject* character : blocked) {
        const int back = saturate_to_int(value_of(character, axis.step));
        if (axis.vertical)
            character->set_y(character->y - back);
        else
            character->set_x(character->x - back);
        set_value(character, axis.speed, 0);
        set_value(character, axis.move, 0);
        set_value(character, Quobb_52::collided, 1);
    }
    frame.deactivate_group(axis.group);
}

// A free pixel step lets the room react to it, and past an edge the character leaves the room.
void after_free_step(Frame3& frame, const MoveAxis& axis)
{
    auto gate = [&] { return frame.group_is_on(axis.group); };
    if (!gate())
        return;
    frame.run_fast_loop(FastLoop::player_moved_a_pixel, 1, [&frame] { frame.loop_player_moved_a_pixel(); });
    const int extent = axis.vertical ? Frame::logical_height : Frame::logical_width;
    auto any_at = [&](auto beyond) {
        const SelectionList all = characters(frame);
        return std::any_of(all.begin(), all.end(), [&](FrameObject* c) { return beyond(axis.vertical ? c->y : c->x); });
    };
    if (gate() && any_at([extent](int at) { return at > extent; }))
        leave_room(frame, axis.high_side);
    if (gate() && any_at([](int at) { return at < 0; }))
        leave_room(frame, axis.low_side);
}

}  // namespace

bool Frame3::loop_player_y_move()
{
    auto gate = [this] { return group_is_on(group_player_y_move); };
    if (!gate()) {
        stop_loop(FastLoop::player_y_move);  // no later pass could move either
        return true;
    }
    for (FrameObject* character : characters(*this))
        character->set_y(character->y + saturate_to_int(value_of(character, Quobb_52::step_y)));
    stop_before_obstacle(*this, characters_where(*this, overlaps_level), vertical_move);
    after_free_step(*this, vertical_move);
    return true;
}

bool Frame3::loop_player_x_move()
{
    auto gate = [this] { return group_is_on(group_player_x_move); };
    auto step_gate = [this, gate] { return gate() && flag_is_set(group_player_x_step); };
    if (!gate()) {
        stop_loop(FastLoop::player_x_move);  // no later pass could move either
        return true;
    }
    // Probes the five heights y - 2 to y + 2 at the new x.
    for (FrameObject* character : characters(*this)) {
        character->set_position(character->x + saturate_to_int(value_of(character, Quobb_52::step_x)), character->y - 2);
        for (int probe = Quobb_52::probe_far_above; probe <= Quobb_52::probe_far_below; ++probe)
            set_value(character, probe, 0);
    }
    run_fast_loop(FastLoop::player_overlap_test, 5, [this] { loop_player_overlap_test(); });
    if (!gate())
        return true;
    for (FrameObject* character : characters(*this))
        character->set_y(character->y - 3);
    if (!gate())
        return true;
    activate_group(group_player_x_step);

    // At most one slope rule acts, on the probes of the new x.
    if (step_gate()) {
        const SelectionList step_up = characters_where(*this, [](FrameObject* c) {
            return value_of(c, Quobb_52::probe_above) == 0 && value_of(c, Quobb_52::probe_level) == 1;
        });
        for (FrameObject* character : step_up) {
            character->set_y(character->y - 1);
            set_value(character, Quobb_52::collided, 1);
        }
        if (!step_up.empty())
            deactivate_group(group_player_x_step);
    }
    if (step_gate()) {
        const SelectionList step_down = characters_where(*this, [](FrameObject* c) {
            return value_of(c, Quobb_52::probe_below) == 0 && value_of(c, Quobb_52::probe_far_below) == 1 && value_of(c, Quobb_52::power_timer) == 0;
        });
        for (FrameObject* character : step_down)
            character->set_y(character->y + 1);
        if (!step_down.empty())
            deactivate_group(group_player_x_step);
    }
    if (step_gate()) {
        const SelectionList ceiling = characters_where(*this, [](FrameObject* c) {
            return value_of(c, Quobb_52::probe_level) == 1 && value_of(c, Quobb_52::probe_below) == 0;
        });
        auto* settings = first_instance<QuobbSettings_51>(*this);
        const double braking = settings ? value_of(settings, QuobbSettings_51::slope_braking) : 0.0;
        for (FrameObject* character : ceiling) {
            character->set_y(character->y + 1);
            set_value(character, Quobb_52::collided, 1);
            set_value(character, Quobb_52::speed_x, approach_value(float(value_of(character, Quobb_52::speed_x)), float(braking), 0));
        }
        if (!ceiling.empty())
            deactivate_group(group_player_x_step);
    }
    if (gate())
        deactivate_group(group_player_x_step);

    if (!gate())
        return true;
    const SelectionList wall = characters_where(*this, [](FrameObject* c) {
        return value_of(c, Quobb_52::probe_above) == 1 && value_of(c, Quobb_52::probe_level) == 1 && value_of(c, Quobb_52::probe_below) == 1;
    });
    stop_before_obstacle(*this, wall, horizontal_move);
    after_free_step(*this, horizontal_move);
    return true;
}

// Pass n records in value 8 + n whether the character overlaps the level one pixel lower than
// the pass before.
bool Frame3::loop_player_overlap_test()
{
    if (!group_is_on(group_player_x_move))
        return true;
    const int probe = Quobb_52::probe_far_above + loop_position(FastLoop::player_overlap_test);
    for (FrameObject* character : characters_where(*this, overlaps_level))
        set_value(character, probe, 1);
    if (!group_is_on(group_player_x_move))
        return true;
    for (FrameObject* character : characters(*this))
        character->set_y(character->y + 1);
    return true;
}

// Records in every dancing area whether the character overlaps it; the ball does not count.
bool Frame3::loop_for_every_frame_with_player_collision_mask()
{
    auto gate = [this] { return group_is_on(group_in_room_play); };
    if (!gate())
        return true;
    const SelectionList areas = type_instances<DancyArea_146>(*this);
    for (FrameObject* area : areas)
        set_value(area, DancyArea_146::player_inside, 0);
    if (!gate())
        return true;
    SelectionList overlapping, unused;
    if (collect_overlapping(areas, characters(*this), overlapping, unused))
        for (FrameObject* area : overlapping)
            set_value(area, DancyArea_146::player_inside, 1);
    return true;
}
