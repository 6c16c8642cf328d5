// Interact walkers stand about and turn round now and then; inside their reaction area around the
// player they walk away from it, or up to it and stop near it, and standing there they face it or
// turn away. A wall on the side they walk to stops them. Their pose: idle 0/16, standing in the
// area 1/15, moving 31/17, the pose of moving chosen by the player's side, not by the way they go.
#include <algorithm>

#include "engine/objects/random.h"
#include "game/events/creatures/creature_objects.h"
#include "game/frames/frame3.h"

namespace {

using IW = InteractWalker_182;

double value(const FrameObject* walker, int index)
{
    return value_of(walker, index);
}

// Poses of standing in the area (facing right, left) and of moving (player to the left or
// level, player to the right).
constexpr int standing_right = 1, standing_left = 15, moving_player_left = 31, moving_player_right = 17;

// Gravity up to the fall limit, a blocked vertical step stops the fall, and the idle facing turns
// when its countdown reaches 0. Blocked horizontal steps add up until they too count as one
// vertical block.
void fall_and_turn(const SelectionList& walkers)
{
    for (FrameObject* walker : walkers) {
        set_value(walker, IW::speed_y, value(walker, IW::speed_y) + value(walker, IW::gravity));
        set_value(walker, IW::speed_y, std::min(value(walker, IW::speed_y), value(walker, IW::fall_limit)));
    }
    for (FrameObject* walker : walkers)
        if (value(walker, IW::blocked) >= 2) {
            set_value(walker, IW::speed_y, 0);
            set_value(walker, IW::blocked, value(walker, IW::blocked) - 2);
        }
    for (FrameObject* walker : walkers)
        if (value(walker, IW::turn_countdown) == 0) {
            set_value(walker, IW::idle_facing, 1 - value(walker, IW::idle_facing));
            set_value(walker, IW::turn_countdown,
                      random_int_range(static_cast<float>(value(walker, IW::turn_interval_min)),
                                       static_cast<float>(value(walker, IW::turn_interval_max))));
        }
    for (FrameObject* walker : walkers)
        set_value(walker, IW::turn_countdown, value(walker, IW::turn_countdown) - 1);
}

// Strictly inside the area of the walker's width and height centred on the player.
bool in_area(const FrameObject* walker, const FrameObject* player)
{
    return walker->x < player->x + value(walker, IW::area_width) / 2 &&
           walker->x > player->x - value(walker, IW::area_width) / 2 &&
           walker->y < player->y + value(walker, IW::area_height) / 2 &&
           walker->y > player->y - value(walker, IW::area_height) / 2;
}

// Away from the player (to the left when level with it), or towards it until it is within half
// the stop width.
double walking_speed(const FrameObject* walker, const FrameObject* player)
{
    const double speed = value(walker, IW::walk_speed);
    if (value(walker, IW::approach_player) == 0)
        return side_of(walker->x - player->x) * speed;
    const double stop = value(walker, IW::stop_width) / 2;
    if (value(walker, IW::approach_player) == 1 && (walker->x < player->x - stop || walker->x > player->x + stop))
        return side_of(player->x - walker->x) * speed;
    return 0;
}

void react_to_player(Frame& frame, const SelectionList& walkers)
{
    for (FrameObject* walker : walkers)
        set_value(walker, IW::in_area, 0);
    FrameObject* player = the_player(frame);
    for (FrameObject* walker : walkers)
        if (player && in_area(walker, player))
            set_value(walker, IW::in_area, 1);
    for (FrameObject* walker : walkers) {
        set_value(walker, IW::speed_x, 0);
        if (player && value(walker, IW::in_area) == 1)
            set_value(walker, IW::speed_x, walking_speed(walker, player));
    }
}

// With pose 8 shown, one pixel to each side: a walker that would walk into a wall stands. Its
// frame is kept for the pose that follows.
void stop_at_walls(const SelectionList& walkers)
{
    for (FrameObject* walker : walkers) {
        set_value(walker, IW::kept_frame, as_active(walker)->current_frame_index());
        walker->set_direction(probe_pose);
        walker->set_x(walker->x - 1);
    }
    for (FrameObject* walker : walkers)
        if (value(walker, IW::speed_x) < 0 && walker->overlaps_background())
            set_value(walker, IW::speed_x, 0);
    for (FrameObject* walker : walkers)
        walker->set_x(walker->x + 2);
    for (FrameObject* walker : walkers)
        if (value(walker, IW::speed_x) > 0 && walker->overlaps_background())
            set_value(walker, IW::speed_x, 0);
    for (FrameObject* walker : walkers)
        walker->set_x(walker->x - 1);
}

int pose_by_player_side(const FrameObject* walker, const FrameObject* player, double sign, int left, int right)
{
    return round_half_away(map_range(static_cast<float>(side_of(player->x - walker->x) * sign), -1, 1,
                                     static_cast<float>(left), static_cast<float>(right), true));
}

// The pose of what the walker does; its animation goes on at the frame it had.
void show_poses(Frame& frame, const SelectionList& walkers)
{
    for (FrameObject* walker : walkers)
        if (value(walker, IW::speed_x) != 0)
            if (FrameObject* player = the_player(frame))
                walker->set_direction(pose_by_player_side(walker, player, 1, moving_player_left, moving_player_right));
    for (FrameObject* walker : walkers)
        if (value(walker, IW::in_area) == 1 && value(walker, IW::speed_x) == 0)
            if (FrameObject* player = the_player(frame)) {
                // Facing the player (1) turns the pose towards its side, facing away (0) from it.
                const int towards = round_half_away(map_range(static_cast<float>(value(walker, IW::face_player)), 1, 0, -1, 1, true));
                walker->set_direction(pose_by_player_side(walker, player, towards, standing_right, standing_left));
            }
    for (FrameObject* walker : walkers)
        if (value(walker, IW::in_area) == 0 && value(walker, IW::speed_x) == 0)
            walker->set_direction(
                round_half_away(map_range(static_cast<float>(value(walker, IW::idle_facing)), 0, 1, face_right, face_left, true)));
    for (FrameObject* walker : walkers)
        restart_animation_at(as_active(walker), saturate_to_int(value(walker, IW::kept_frame)));
}

}  // namespace

void Frame3::events_interact_walkers()
{
    const SelectionList walkers = type_instances<IW>(*this);
    fall_and_turn(walkers);
    react_to_player(*this, walkers);
    stop_at_walls(walkers);
    show_poses(*this, walkers);
    end_group(group_interact_walkers);
}
