// The DODU DOZUV creatures (DODUDOZUV_213) swim across the room at 4 pixels a tick, turning now
// and then, wrapping round the room's edges, and fire LAZA shots (LAZA_254) straight ahead. A
// creature whose mask meets a kill spot or another creature's shot is struck: it stands still,
// reappears at a random place halfway through its countdown, and roams again when the countdown
// ends. Creatures and shots flicker, drawn mostly see-through.
#include <algorithm>
#include <cmath>

#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "engine/objects/overlap_grid.h"
#include "engine/objects/random.h"
#include "engine/objects/value_stores.h"
#include "game/events/creatures/creature_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_projectiles.h"
#include "game/frames/frame3.h"

namespace {

using Creature = DODUDOZUV_213;

// The countdown of a roaming creature, and where it stands when it reappears and when it roams again.
constexpr double roaming = -1;
constexpr double reappearing = 60;
constexpr double recovered = 0;
// The cooldown after a shot or a recovery, in ticks.
constexpr double shot_cooldown_ticks = 60;
// The swimming speed along the angle, in hundredths of a pixel per tick; a shot flies three times
// as fast.
constexpr double swim_speed = 400;
constexpr double shot_speed_factor = 3;
// The flicker: a transparency of this plus a random number below the spread.
constexpr int flicker_base = 160, flicker_spread = 25;
constexpr int new_shot_transparency = 32;
// One tick in this many on average draws a new turn rate: -2, 0 or 2 degrees per tick.
constexpr int turn_draw_range = 60;
// Shots are fired only in ticks of the room that are a multiple of this, with a chance of one in
// shot_chance.
constexpr double shot_tick_period = 10;
constexpr int shot_chance = 3;
// A creature reappears at least this far from the room's edges.
constexpr int reappear_margin = 100;
// The poses of animation 0.
constexpr int pose_roaming = 1, pose_reappearing = 3, pose_ready = 4;

double value(const FrameObject* creature, int index)
{
    return value_of(creature, index);
}

SelectionList creatures_where(Frame& frame, bool (*keep)(FrameObject*))
{
    return kept(type_instances<Creature>(frame), keep);
}

void flicker(const SelectionList& objects)
{
    for (FrameObject* object : objects)
        object->blend_color.set_inverted_alpha(randrange(flicker_spread) + flicker_base);
}

void draw_turn_rates(Frame& frame)
{
    for (FrameObject* creature : type_instances<Creature>(frame))
        set_value(creature, Creature::turn_draw, randrange(turn_draw_range));
    for (FrameObject* creature : creatures_where(frame, [](FrameObject* c) { return value(c, Creature::turn_draw) == 0; }))
        set_value(creature, Creature::turn_rate, 2 * randrange(3) - 2);
}

// A roaming creature turns, swims along its angle (y grows downward, the angle counter-clockwise),
// comes back in at the far edge when it leaves the room, and counts its shot cooldown down.
void swim(Frame& frame)
{
    for_each_action(
        creatures_where(frame, [](FrameObject* c) { return value(c, Creature::struck_countdown) == roaming; }),
        [](FrameObject* c) { as_active(c)->set_angle(as_active(c)->get_angle() + value(c, Creature::turn_rate)); },
        [](FrameObject* c) { set_value(c, Creature::speed_x, cos_degrees(as_active(c)->get_angle()) * swim_speed); },
        [](FrameObject* c) { set_value(c, Creature::speed_y, -(sin_degrees(as_active(c)->get_angle()) * swim_speed)); },
        [&frame](FrameObject* c) { c->set_x(wrap_into_range_int(static_cast<float>(c->x), 0, static_cast<float>(frame.width))); },
        [&frame](FrameObject* c) { c->set_y(wrap_into_range_int(static_cast<float>(c->y), 0, static_cast<float>(frame.height))); },
        [](FrameObject* c) { set_value(c, Creature::shot_cooldown, std::max(value(c, Creature::shot_cooldown) - 1, roaming)); });
}

void show_ready_poses(Frame& frame)
{
    for (FrameObject* creature : creatures_where(frame, [](FrameObject* c) {
             return value(c, Creature::struck_countdown) >= roaming && value(c, Creature::shot_cooldown) == 0;
         }))
        creature->set_direction(pose_ready);
}

// Every creature that is ready turns to its shot pose and starts its cooldown, but only the first
// of them fires, when the room holds one more shot.
void fire(Frame3& frame)
{
    if (std::fmod(frame.global_values->get(GlobalValue::ticks_in_room), shot_tick_period) != 0 || randrange(shot_chance) != 0)
        return;
    const SelectionList ready = creatures_where(frame, [](FrameObject* c) {
        return value(c, Creature::struck_countdown) == roaming && value(c, Creature::shot_cooldown) == roaming;
    });
    if (ready.empty())
        return;
    for (FrameObject* creature : ready)
        creature->set_direction(pose_roaming);
    for (FrameObject* creature : ready)
        set_value(creature, Creature::shot_cooldown, shot_cooldown_ticks);
    auto* shooter = as_active(ready.front());
    auto* shot = create_projectile<LAZA_254>(frame, shooter->action_x(), shooter->action_y(), shooter->layer_index);
    if (!shot)
        return;
    set_value(shot, LAZA_254::speed_x, value(shooter, Creature::speed_x) * shot_speed_factor);
    set_value(shot, LAZA_254::speed_y, value(shooter, Creature::speed_y) * shot_speed_factor);
    shot->set_angle(shooter->get_angle());
    shot->blend_color.set_inverted_alpha(new_shot_transparency);
    set_value(shot, LAZA_254::shooter, make_instance_ref(shooter).to_number());
}

// Halfway through its countdown a struck creature jumps to a random place; at its end it takes a
// random heading and roams again.
void reappear_and_recover(Frame& frame)
{
    for_each_action(
        creatures_where(frame, [](FrameObject* c) { return value(c, Creature::struck_countdown) == reappearing; }),
        [&frame](FrameObject* c) { c->set_x(random_int_range(reappear_margin, static_cast<float>(frame.width - reappear_margin))); },
        [&frame](FrameObject* c) { c->set_y(random_int_range(reappear_margin, static_cast<float>(frame.height - reappear_margin))); },
        [](FrameObject* c) { as_active(c)->set_angle(0); },
        [](FrameObject* c) { c->set_direction(pose_reappearing); });
    for_each_action(
        creatures_where(frame, [](FrameObject* c) { return value(c, Creature::struck_countdown) == recovered; }),
        [](FrameObject* c) { c->set_direction(pose_roaming); },
        [](FrameObject* c) { as_active(c)->set_angle(randrange(360)); },
        [](FrameObject* c) { set_value(c, Creature::shot_cooldown, shot_cooldown_ticks); });
    for (FrameObject* creature : type_instances<Creature>(frame))
        set_value(creature, Creature::struck_countdown, std::max(value(creature, Creature::struck_countdown) - 1, roaming));
}

}  // namespace

void Frame3::events_laza()
{
    flicker(type_instances<Creature>(*this));
    flicker(type_instances<LAZA_254>(*this));
    draw_turn_rates(*this);
    swim(*this);
    run_event_foreach(loop_move_laza_kill_spot, type_instances<LAZAKILLSPOT_253>(*this));
    if (leaving_group())
        return;
    show_ready_poses(*this);
    fire(*this);
    {
        const OverlapIndex kill_spots(type_instances<LAZAKILLSPOT_253>(*this)), shots(type_instances<LAZA_254>(*this));
        kill_spots_of_walk = &kill_spots;
        laza_shots_of_walk = &shots;
        run_event_foreach(loop_laza_mazk, type_instances<LAZAMAZK_252>(*this));
        kill_spots_of_walk = laza_shots_of_walk = nullptr;
    }
    if (leaving_group())
        return;
    reappear_and_recover(*this);
    end_group(group_laza);
}
