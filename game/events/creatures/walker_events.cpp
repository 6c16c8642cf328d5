// Walkers fall with their gravity, walk, stop, turn and jump when their random timers run out,
// turn back at the frame's side margins and at walls, and show the pose of what they do (standing,
// walking, jumping, falling) facing the way they face. They do not react to the player.
//
// The movement of in-room play moves them by their speeds and records what stopped them
// (Walker_144::blocked: +1 a horizontal step, +2 a vertical one); these events read and clear it.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

#include "engine/objects/random.h"
#include "game/events/creatures/creature_objects.h"
#include "game/frames/frame3.h"

namespace {

using W = Walker_144;

// A walker this near a side of the frame turns back into it.
constexpr int side_margin = 12;

double value(const FrameObject* walker, int index)
{
    return value_of(walker, index);
}

void redraw(FrameObject* walker, int countdown, int low, int high)
{
    set_value(walker, countdown,
              random_int_range(static_cast<float>(value(walker, low)), static_cast<float>(value(walker, high))));
}

// Gravity up to the fall limit; what the last move ran into stops that axis.
void fall_and_stop_at_obstacles(const SelectionList& walkers)
{
    for (FrameObject* walker : walkers)
        set_value(walker, W::speed_y, value(walker, W::speed_y) + value(walker, W::gravity));
    for (FrameObject* walker : walkers)
        set_value(walker, W::speed_y, std::min(value(walker, W::fall_limit), value(walker, W::speed_y)));
    for (FrameObject* walker : walkers)
        if (value(walker, W::blocked) == 1 || value(walker, W::blocked) == 3) {
            set_value(walker, W::speed_x, 0);
            set_value(walker, W::blocked, value(walker, W::blocked) - 1);
        }
    for (FrameObject* walker : walkers)
        if (value(walker, W::blocked) >= 2) {
            set_value(walker, W::speed_y, 0);
            set_value(walker, W::blocked, value(walker, W::blocked) - 2);
        }
}

// The four countdowns go down to -1 and stay there; one that reaches 0 fires in this tick and is
// drawn again from its range.
void run_timers(const SelectionList& walkers)
{
    for (FrameObject* walker : walkers)
        for (int countdown : {W::turn_countdown, W::stop_countdown, W::walk_countdown, W::jump_countdown})
            set_value(walker, countdown, std::max(value(walker, countdown) - 1, -1.0));
    for (FrameObject* walker : walkers)
        if (value(walker, W::turn_countdown) == 0) {
            set_value(walker, W::facing, -value(walker, W::facing));
            set_value(walker, W::speed_x, -value(walker, W::speed_x));
            redraw(walker, W::turn_countdown, W::turn_interval_min, W::turn_interval_max);
        }
    for (FrameObject* walker : walkers)
        if (value(walker, W::stop_countdown) == 0) {
            set_value(walker, W::speed_x, 0);
            redraw(walker, W::stop_countdown, W::stop_interval_min, W::stop_interval_max);
        }
    for (FrameObject* walker : walkers)
        if (value(walker, W::walk_countdown) == 0) {
            set_value(walker, W::speed_x, value(walker, W::walk_speed) * value(walker, W::facing));
            redraw(walker, W::walk_countdown, W::walk_interval_min, W::walk_interval_max);
        }
    // A jump leaves whether or not the walker stands on anything.
    for (FrameObject* walker : walkers)
        if (value(walker, W::jump_countdown) == 0) {
            set_value(walker, W::speed_y, -value(walker, W::jump_strength));
            redraw(walker, W::jump_countdown, W::jump_interval_min, W::jump_interval_max);
        }
}

void turn_back_at_frame_sides(const SelectionList& walkers, int frame_width)
{
    for (FrameObject* walker : walkers)
        if (walker->x <= side_margin) {
            set_value(walker, W::facing, 1);
            set_value(walker, W::speed_x, std::fabs(value(walker, W::speed_x)));
        }
    for (FrameObject* walker : walkers)
        if (walker->x >= frame_width - side_margin) {
            set_value(walker, W::facing, -1);
            set_value(walker, W::speed_x, -std::fabs(value(walker, W::speed_x)));
        }
}

// A wall on the side it faces turns the walker round, standing, until its walk timer fires.
void turn_at_walls(const SelectionList& walkers)
{
    for (const auto& [side, facing] : {std::pair{"Left", -1.0}, std::pair{"Right", 1.0}})
        for (FrameObject* walker : walkers)
            if (string_of(walker, W::wall_side) == side && value(walker, W::facing) == facing) {
                set_value(walker, W::facing, -value(walker, W::facing));
                set_value(walker, W::speed_x, 0);
                redraw(walker, W::turn_countdown, W::turn_interval_min, W::turn_interval_max);
            }
}

// The activities in the order they are tested, and the pose of each: facing right, facing left.
struct Activity {
    const char* name;
    bool on_floor;
    bool (*applies)(const FrameObject* walker);
    int pose_right, pose_left;
};

constexpr Activity activities[] = {
    {"Stopped", true, [](const FrameObject* w) { return value(w, W::speed_x) == 0; }, 0, 16},
    {"Walking", true, [](const FrameObject* w) { return value(w, W::speed_x) != 0; }, 1, 15},
    {"Jumping", false, [](const FrameObject* w) { return value(w, W::speed_y) < 0; }, 2, 14},
    {"Falling", false, [](const FrameObject* w) { return value(w, W::speed_y) >= 0; }, 31, 17},
};

// A change of activity shows its pose from its first frame; an unchanged one runs on.
void show_activities(const SelectionList& walkers)
{
    for (const Activity& activity : activities)
        for (FrameObject* walker : walkers)
            if (string_of(walker, W::on_floor) == (activity.on_floor ? "Yes" : "No") && activity.applies(walker) &&
                string_of(walker, W::activity) != activity.name) {
                walker->set_direction(value(walker, W::facing) == -1 ? activity.pose_left : activity.pose_right);
                set_string(walker, W::activity, activity.name);
                restart_animation_at(as_active(walker), 0);
            }
}

bool pose_is_one_of(const FrameObject* walker, std::initializer_list<int> poses)
{
    return std::find(poses.begin(), poses.end(), walker->get_direction()) != poses.end();
}

// A walker that turned without changing activity takes the other pose of its pair (d and 16 - d).
void mirror_poses_to_facing(const SelectionList& walkers)
{
    const auto mirror = [](FrameObject* walker) { walker->set_direction((16 - walker->get_direction()) & 31); };
    for (FrameObject* walker : walkers)
        if (value(walker, W::facing) == -1 && pose_is_one_of(walker, {0, 1, 2, 31}))
            mirror(walker);
    for (FrameObject* walker : walkers)
        if (value(walker, W::facing) == 1 && pose_is_one_of(walker, {14, 15, 16, 17}))
            mirror(walker);
}

}  // namespace

void Frame3::events_walkers()
{
    const SelectionList walkers = type_instances<W>(*this);
    fall_and_stop_at_obstacles(walkers);
    run_timers(walkers);
    turn_back_at_frame_sides(walkers, width);
    run_event_foreach(loop_walker_animation_control, walkers);
    if (leaving_group())
        return;
    turn_at_walls(walkers);
    show_activities(walkers);
    mirror_poses_to_facing(walkers);
    end_group(group_walkers);
}
