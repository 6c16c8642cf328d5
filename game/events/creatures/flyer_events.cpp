// Flyers (Flyer_149) hover about their home point. At rest they drift from one random target near
// home to the next; while the player is within their trigger distance they act, drifting about an
// action centre set off from home by a distance and an angle (turned by the player's bearing when
// the flyer asks for it). Every tick a flyer covers a fixed share of its remaining way to its
// target, and it draws a new target when its timer is exactly 0, which a change of state also sets.
#include <cmath>
#include <string>

#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/creatures/creature_objects.h"
#include "game/frames/frame3.h"

namespace {

using Flyer = Flyer_149;

// The ease is counted in thousandths of the remaining way.
constexpr double ease_unit = 1000;
// The action centre lies opposite the angle's direction turned half round: the angle counts
// counter-clockwise from the right on a screen whose y grows downward.
constexpr double half_turn = 180;
// The direction of a pose facing left is this less the pose's own.
constexpr int mirror_direction = 16;

double value(const FrameObject* flyer, int index)
{
    return value_of(flyer, index);
}

bool in_state(const FrameObject* flyer, const char* state)
{
    return string_of(flyer, Flyer::state) == state;
}

// One axis of a random place in the square of that half-size about the centre: a whole number
// from 0 to twice the half-size, less the half-size.
double around(double centre, double half_size)
{
    return randrange(saturate_to_int(2 * half_size + 1)) + centre - half_size;
}

// The distance from each flyer's home to the player and the bearing of home seen from the player.
void measure_the_player(Frame& frame, const SelectionList& flyers)
{
    FrameObject* player = the_player(frame);
    if (!player)
        return;
    for (FrameObject* flyer : flyers) {
        const double home_x = value(flyer, Flyer::home_x), home_y = value(flyer, Flyer::home_y);
        set_value(flyer, Flyer::player_distance, std::sqrt((home_y - player->y) * (home_y - player->y) +
                                                           (home_x - player->x) * (home_x - player->x)));
        set_value(flyer, Flyer::player_bearing, atan2_degrees(player->y - home_y, home_x - player->x));
    }
}

SelectionList due_for_a_target(const SelectionList& flyers, const char* state)
{
    return kept(flyers,
                [state](FrameObject* flyer) { return value(flyer, Flyer::target_timer) == 0 && in_state(flyer, state); });
}

// An acting flyer about to draw a target places its action centre first. A "player relative"
// setting other than 0 and 1 leaves the centre where it was.
void place_action_centres(const SelectionList& flyers)
{
    for (FrameObject* flyer : due_for_a_target(flyers, "Action")) {
        const double relative = value(flyer, Flyer::player_relative);
        if (relative != 0 && relative != 1)
            continue;
        const double angle = relative == 0
                                 ? value(flyer, Flyer::action_angle) + half_turn
                                 : value(flyer, Flyer::action_angle) + value(flyer, Flyer::player_bearing) + half_turn;
        const double reach = value(flyer, Flyer::action_distance);
        set_value(flyer, Flyer::action_x, value(flyer, Flyer::home_x) - reach * cos_degrees(angle));
        set_value(flyer, Flyer::action_y, value(flyer, Flyer::home_y) + reach * sin_degrees(angle));
    }
}

// A target about the centre, in the square of the half-size, and the ticks until the next one.
void draw_targets(const SelectionList& flyers, const char* state, int half_size, int centre_x, int centre_y)
{
    for_each_action(
        due_for_a_target(flyers, state),
        [=](FrameObject* flyer) {
            set_value(flyer, Flyer::target_x, around(value(flyer, centre_x), value(flyer, half_size)));
        },
        [=](FrameObject* flyer) {
            set_value(flyer, Flyer::target_y, around(value(flyer, centre_y), value(flyer, half_size)));
        },
        [](FrameObject* flyer) {
            set_value(flyer, Flyer::target_timer,
                      random_int_range(static_cast<float>(value(flyer, Flyer::interval_min)),
                                       static_cast<float>(value(flyer, Flyer::interval_max))));
        });
}

void ease_toward_targets(const SelectionList& flyers)
{
    for (FrameObject* flyer : flyers) {
        const double ease = value(flyer, Flyer::ease);
        const double x = value(flyer, Flyer::exact_x), y = value(flyer, Flyer::exact_y);
        set_value(flyer, Flyer::exact_x, x + ease * (value(flyer, Flyer::target_x) - x) / ease_unit);
        set_value(flyer, Flyer::exact_y, y + ease * (value(flyer, Flyer::target_y) - y) / ease_unit);
        flyer->set_x(saturate_to_int(value(flyer, Flyer::exact_x)));
        flyer->set_y(saturate_to_int(value(flyer, Flyer::exact_y)));
        set_value(flyer, Flyer::target_timer, value(flyer, Flyer::target_timer) - 1);
        set_value(flyer, Flyer::heading, side_of(value(flyer, Flyer::target_x) - value(flyer, Flyer::exact_x)));
    }
}

// The pose is the direction; a flyer that flips shows the mirrored pose while it heads left. A
// flip setting other than 0 and 1 leaves the direction as it was.
void face_the_heading(const SelectionList& flyers)
{
    for (FrameObject* flyer : flyers) {
        const double flip = value(flyer, Flyer::flip), pose = value(flyer, Flyer::pose);
        if (flip == 0 || (flip == 1 && value(flyer, Flyer::heading) == 1))
            flyer->set_direction(saturate_to_int(pose));
        else if (flip == 1 && value(flyer, Flyer::heading) == -1)
            flyer->set_direction(saturate_to_int(mirror_direction - pose));
    }
}

}  // namespace

void Frame3::events_flyers()
{
    measure_the_player(*this, type_instances<Flyer>(*this));
    run_event_foreach(loop_flyer, type_instances<Flyer>(*this));
    if (leaving_group())
        return;
    place_action_centres(type_instances<Flyer>(*this));
    draw_targets(type_instances<Flyer>(*this), "Rest", Flyer::rest_area, Flyer::home_x, Flyer::home_y);
    draw_targets(type_instances<Flyer>(*this), "Action", Flyer::action_area, Flyer::action_x, Flyer::action_y);
    ease_toward_targets(type_instances<Flyer>(*this));
    face_the_heading(type_instances<Flyer>(*this));
    end_group(group_flyers);
}

// The state follows the player's distance from home: within the trigger distance it acts, beyond
// it it rests and starts its animation again. Either change draws a new target in this tick. A
// distance or trigger that is not a number changes nothing.
bool Frame3::foreach_flyer(FrameObject* flyer)
{
    if (group_is_on(group_flyers) && value(flyer, Flyer::player_distance) <= value(flyer, Flyer::trigger_distance) &&
        in_state(flyer, "Rest")) {
        set_string(flyer, Flyer::state, "Action");
        set_value(flyer, Flyer::target_timer, 0);
        set_value(flyer, Flyer::pose, 1);
    }
    if (group_is_on(group_flyers) && value(flyer, Flyer::trigger_distance) < value(flyer, Flyer::player_distance) &&
        in_state(flyer, "Action")) {
        set_string(flyer, Flyer::state, "Rest");
        set_value(flyer, Flyer::target_timer, 0);
        set_value(flyer, Flyer::pose, 0);
        as_active(flyer)->force_frame(0);
        as_active(flyer)->restore_frame();
    }
    return true;
}
