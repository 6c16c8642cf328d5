// The respawn search: a player character or ball stuck in the level's obstacles moves to the first
// free point on rings of 2, 4, ... 256 pixels around the search centre (kept in the common player
// variables), eight directions per ring from right counter-clockwise. The loop
// "Spiral Distance" counts the rings, "Spiral Angle" the directions; the first free candidate stops
// both and ends the search.
#include "game/events/player/respawn_search.h"

#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

// Rings 2 pixels apart, from 2 to 256 pixels out, and eight directions on each.
constexpr int spiral_rings = 128, spiral_directions = 8;
constexpr double ring_spacing = 2;
constexpr double degrees_between_directions = 360.0 / spiral_directions;

// A unit step rounded half up, with the cosine and the negated sine of the direction's angle.
int rounded_step(double v)
{
    double r = std::floor(v + 0.5);
    if (v - r > 0.5)
        r += 1;
    return saturate_to_int(r);
}

// Moves every searched object to the candidate (x for all before y for any), and ends the search
// when one of them is free there.
void try_candidate(Frame3& frame, SelectionList& searched, Frame3Group search)
{
    auto* centre = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame);
    if (!centre)
        return;
    const double radius = ring_spacing * frame.loop_position(FastLoop::spiral_distance) + ring_spacing;
    const double angle = degrees_between_directions * frame.loop_position(FastLoop::spiral_angle) * 0.017453292519943295;
    const int step_x = rounded_step(std::cos(angle));
    const int step_y = rounded_step(-std::sin(angle));
    for (FrameObject* object : searched)
        object->set_x(clamp_int(static_cast<float>(value_of(centre, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x) + radius * step_x), 0, frame.width));
    for (FrameObject* object : searched)
        object->set_y(clamp_int(static_cast<float>(value_of(centre, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y) + radius * step_y), 0, frame.height));
    if (kept(searched, [](FrameObject* object) { return !object->overlaps_background(); }).empty())
        return;
    frame.stop_loop(FastLoop::spiral_angle);
    frame.stop_loop(FastLoop::spiral_distance);
    frame.deactivate_group(search);
}

}  // namespace

void search_free_place_around(Frame3& frame, const FrameObject* stuck)
{
    auto* variables = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame);
    if (variables && stuck) {
        set_value(variables, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x, stuck->x);
        set_value(variables, CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y, stuck->y);
    }
    frame.run_event_loop(FastLoop::spiral_distance, spiral_rings, [&frame] { frame.loop_spiral_distance(); });
}

bool Frame3::loop_spiral_distance()
{
    if (group_is_on(group_player_respawn_search))
        run_fast_loop(FastLoop::spiral_angle, spiral_directions, [this] { loop_spiral_angle(); });
    if (group_is_on(group_ball_respawn_search))
        run_fast_loop(FastLoop::spiral_angle, spiral_directions, [this] { loop_spiral_angle(); });
    return true;
}

bool Frame3::loop_spiral_angle()
{
    if (group_is_on(group_player_respawn_search))
        try_candidate(*this, type_instances<Quobb_52>(*this), group_player_respawn_search);
    if (group_is_on(group_ball_respawn_search))
        try_candidate(*this, type_instances<Ball_53>(*this), group_ball_respawn_search);
    return true;
}
