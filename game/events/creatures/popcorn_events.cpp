// Popcorn (Popcorn_202), a small hopping creature. On the floor it stands still and counts its
// jump timer down, then jumps with a fresh interval; a player inside its detection box makes any
// tick on the floor an escape jump. Walls beside it send its jumps the other way. In the air it
// falls under its gravity up to its fall limit, and its pose (standing, jumping, falling) picks
// the direction pair it shows, facing the way it last moved.
#include <algorithm>
#include <string>

#include "engine/objects/active.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/creatures/creature_objects.h"
#include "game/events/creatures/obstacle_probe.h"
#include "game/frames/frame3.h"

namespace {

using Popcorn = Popcorn_202;

// The blocked-move record of the movement steps: what a stopped horizontal and vertical step add.
constexpr double blocked_sideways = 1, blocked_both = 3, blocked_vertically = 2;

// The direction pairs of the poses, (facing left, facing right).
struct Pose {
    const char* name;
    float left, right;
};
constexpr Pose standing{"Standing", 16, 0}, jumping{"Jumping", 15, 1}, falling{"Falling", 17, 31};

// The speeds of a jump kind: upward from one range, sideways from another.
struct JumpKind {
    const char* request;
    int up_min, up_max, sideways_min, sideways_max;
};
constexpr JumpKind normal_jump{"Jump", Popcorn::jump_min, Popcorn::jump_max, Popcorn::jump_x_min,
                               Popcorn::jump_x_max};
constexpr JumpKind escape_jump{"Escape", Popcorn::escape_min, Popcorn::escape_max, Popcorn::escape_x_min,
                               Popcorn::escape_x_max};

double value(const FrameObject* popcorn, int index)
{
    return value_of(popcorn, index);
}

// A whole number drawn between the two values.
double draw(const FrameObject* popcorn, int low, int high)
{
    return random_int_range(static_cast<float>(value(popcorn, low)), static_cast<float>(value(popcorn, high)));
}

template <typename Keep>
SelectionList popcorns_where(Frame& frame, Keep keep)
{
    return kept(type_instances<Popcorn>(frame), keep);
}

// The movement steps record the walls they met; each record clears the speed along its axis.
void consume_blocked_moves(Frame& frame)
{
    const auto clear = [&frame](auto matches, int speed, double taken) {
        for (FrameObject* popcorn :
             popcorns_where(frame, [&](FrameObject* p) { return matches(value(p, Popcorn::blocked)); })) {
            set_value(popcorn, speed, 0);
            set_value(popcorn, Popcorn::blocked, value(popcorn, Popcorn::blocked) - taken);
        }
    };
    clear([](double record) { return record == blocked_sideways; }, Popcorn::speed_x, blocked_sideways);
    clear([](double record) { return record == blocked_both; }, Popcorn::speed_x, blocked_sideways);
    clear([](double record) { return record >= blocked_vertically; }, Popcorn::speed_y, blocked_vertically);
}

// On the floor the popcorn stands and counts down to its next jump; the player near it makes it
// escape instead.
void request_jumps(Frame& frame)
{
    const auto on_floor = [](FrameObject* p) { return value(p, Popcorn::on_floor) == 1; };
    for (FrameObject* popcorn : popcorns_where(frame, on_floor)) {
        set_value(popcorn, Popcorn::speed_x, 0);
        set_value(popcorn, Popcorn::jump_timer, std::max(value(popcorn, Popcorn::jump_timer) - 1, 0.0));
    }
    for (FrameObject* popcorn :
         popcorns_where(frame, [&](FrameObject* p) { return on_floor(p) && value(p, Popcorn::jump_timer) == 0; }))
        set_string(popcorn, Popcorn::jump_request, normal_jump.request);
    // Only a popcorn on the floor looks for the player.
    const SelectionList standing = popcorns_where(frame, on_floor);
    FrameObject* player = standing.empty() ? nullptr : the_player(frame);
    if (!player)
        return;
    for (FrameObject* popcorn : kept(standing, [&](FrameObject* p) {
             return inside_box_around(p, player, value(p, Popcorn::detect_width), value(p, Popcorn::detect_height));
         }))
        set_string(popcorn, Popcorn::jump_request, escape_jump.request);
}

// The jump itself: up from its range and a new interval, then sideways by the free side ("Both"
// draws the speed first and then the side).
void jump(Frame& frame, const JumpKind& kind)
{
    const auto requested = [&kind](FrameObject* p) { return string_of(p, Popcorn::jump_request) == kind.request; };
    for_each_action(
        popcorns_where(frame, requested),
        [&kind](FrameObject* p) { set_value(p, Popcorn::speed_y, -draw(p, kind.up_min, kind.up_max)); },
        [](FrameObject* p) { set_value(p, Popcorn::jump_timer, draw(p, Popcorn::interval_min, Popcorn::interval_max)); });
    const auto sideways = [&](const char* side, auto speed) {
        for (FrameObject* popcorn : popcorns_where(frame, [&](FrameObject* p) {
                 return requested(p) && string_of(p, Popcorn::jump_side) == side;
             }))
            set_value(popcorn, Popcorn::speed_x, speed(popcorn));
    };
    sideways("Both", [&kind](FrameObject* p) {
        const double speed = draw(p, kind.sideways_min, kind.sideways_max);
        return speed * side_of(random_float_range(-1, 1));
    });
    sideways("Left", [&kind](FrameObject* p) { return -draw(p, kind.sideways_min, kind.sideways_max); });
    sideways("Right", [&kind](FrameObject* p) { return draw(p, kind.sideways_min, kind.sideways_max); });
}

void fall_and_face(Frame& frame)
{
    for (FrameObject* popcorn : type_instances<Popcorn>(frame))
        set_string(popcorn, Popcorn::jump_request, "");
    for (FrameObject* popcorn : type_instances<Popcorn>(frame))
        set_value(popcorn, Popcorn::speed_y,
                  std::min(value(popcorn, Popcorn::gravity) + value(popcorn, Popcorn::speed_y),
                           value(popcorn, Popcorn::fall_limit)));
    // A popcorn standing still keeps the side it faced.
    for (FrameObject* popcorn : popcorns_where(frame, [](FrameObject* p) { return value(p, Popcorn::speed_x) < 0; }))
        set_value(popcorn, Popcorn::facing, -1);
    for (FrameObject* popcorn : popcorns_where(frame, [](FrameObject* p) { return value(p, Popcorn::speed_x) > 0; }))
        set_value(popcorn, Popcorn::facing, 1);
}

// In the air with no vertical speed at all none of the poses applies, and the last one stays.
void take_poses(Frame& frame)
{
    const auto take = [&frame](const Pose& pose, auto in_pose) {
        for (FrameObject* popcorn : popcorns_where(frame, in_pose)) {
            popcorn->set_direction(
                map_range_int(static_cast<float>(value(popcorn, Popcorn::facing)), -1, 1, pose.left, pose.right, true));
            set_string(popcorn, Popcorn::pose, pose.name);
        }
    };
    const auto on_floor = [](FrameObject* p) { return value(p, Popcorn::on_floor) == 1; };
    take(standing, on_floor);
    take(jumping, [](FrameObject* p) { return value(p, Popcorn::on_floor) == 0 && value(p, Popcorn::speed_y) < 0; });
    take(falling, [](FrameObject* p) { return value(p, Popcorn::on_floor) == 0 && value(p, Popcorn::speed_y) > 0; });
}

}  // namespace

void Frame3::events_popcorn()
{
    for (FrameObject* popcorn : type_instances<Popcorn>(*this))
        set_value(popcorn, Popcorn::on_floor, 0);
    // Only a popcorn that is not rising looks for the floor and the walls beside it.
    const SelectionList not_rising =
        popcorns_where(*this, [](FrameObject* p) { return value(p, Popcorn::speed_y) >= 0; });
    if (!not_rising.empty()) {
        for (FrameObject* popcorn : not_rising)
            set_string(popcorn, Popcorn::jump_side, "Both");
        run_event_foreach(loop_popcorn_animation_control, not_rising);
        if (leaving_group())
            return;
    }
    consume_blocked_moves(*this);
    request_jumps(*this);
    jump(*this, normal_jump);
    jump(*this, escape_jump);
    fall_and_face(*this);
    take_poses(*this);
    run_event_foreach(loop_reset_popcorn_animation, type_instances<Popcorn>(*this));
    if (leaving_group())
        return;
    end_group(group_popcorn);
}

// The floor under the popcorn, and the side away from a wall beside it (the right-hand wall is
// looked at last, so with walls on both sides the popcorn jumps left).
bool Frame3::foreach_popcorn_animation_control(FrameObject* popcorn)
{
    if (!group_is_on(group_popcorn))
        return true;
    const ObstacleContacts contacts = probe_obstacles(*this, *as_active(popcorn));
    if (contacts.floor)
        set_value(popcorn, Popcorn::on_floor, 1);
    if (contacts.left_wall)
        set_string(popcorn, Popcorn::jump_side, "Right");
    if (contacts.right_wall)
        set_string(popcorn, Popcorn::jump_side, "Left");
    return true;
}

// A new pose starts its animation at its first frame, once.
bool Frame3::foreach_reset_popcorn_animation(FrameObject* popcorn)
{
    if (group_is_on(group_popcorn) && string_of(popcorn, Popcorn::playing_pose) != string_of(popcorn, Popcorn::pose)) {
        set_string(popcorn, Popcorn::playing_pose, string_of(popcorn, Popcorn::pose));
        as_active(popcorn)->force_frame(0);
        as_active(popcorn)->restore_frame();
    }
    return true;
}
