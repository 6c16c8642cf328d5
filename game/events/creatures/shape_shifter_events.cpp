// Shape shifters face the player and notice it inside a window of distances unless the way it
// looks vetoes it; their frame steps, one every second tick, backwards through the idle loop or
// forwards through the alert loop; while they notice the player they shoot at a set rhythm.
#include <algorithm>
#include <cmath>

#include "game/events/creatures/creature_objects.h"
#include "game/events/event_list/globals.h"
#include "game/frames/frame3.h"

namespace {

using Shifter = ShapeShifter_145;

double value(const FrameObject* shifter, int index)
{
    return value_of(shifter, index);
}

// Strictly nearer than `reach` on one axis.
bool nearer_than(double position, double player_position, double reach)
{
    return player_position - reach < position && position < player_position + reach;
}

bool in_reach(const FrameObject* shifter, const FrameObject* player)
{
    return nearer_than(shifter->x, player->x, value(shifter, Shifter::reach_x_max)) &&
           nearer_than(shifter->y, player->y, value(shifter, Shifter::reach_y_max));
}

// Too near on either axis: the dead zone (-1, the default, has none).
bool in_dead_zone(const FrameObject* shifter, const FrameObject* player)
{
    return nearer_than(shifter->x, player->x, value(shifter, Shifter::reach_x_min)) ||
           nearer_than(shifter->y, player->y, value(shifter, Shifter::reach_y_min));
}

// A shifter that does not notice a player looking at it (or looking away): the player faces it
// when it stands on the side the player looks to. Level with the player, neither holds.
bool vetoed_by_looks(const FrameObject* shifter, const FrameObject* player, double player_facing)
{
    const bool faced = (shifter->x > player->x && player_facing == 1) || (shifter->x < player->x && player_facing == -1);
    const bool turned_away =
        (shifter->x > player->x && player_facing == -1) || (shifter->x < player->x && player_facing == 1);
    return (value(shifter, Shifter::detect_while_faced) == 0 && faced) ||
           (value(shifter, Shifter::detect_while_not_faced) == 0 && turned_away);
}

void notice_player(Frame& frame, const SelectionList& shifters)
{
    for (FrameObject* shifter : shifters)
        set_value(shifter, Shifter::detected, 0);
    FrameObject* player = the_player(frame);
    if (!player)
        return;
    // The player's facing: 1 right, -1 left.
    using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;
    const double player_facing = value_of(first_instance<PlayerVariables>(frame), PlayerVariables::facing);
    for (FrameObject* shifter : shifters)
        if (in_reach(shifter, player) && !in_dead_zone(shifter, player) && !vetoed_by_looks(shifter, player, player_facing))
            set_value(shifter, Shifter::detected, 1);
}

int shown_frame(FrameObject* shifter)
{
    return as_active(shifter)->current_frame_index();
}

// Idle: back to the alert loop's first frame at most, then one frame backwards every second tick,
// from frame 0 round to the idle loop's last frame. Alert: on to the idle loop's last frame at
// least, then one frame forwards every second tick, from the alert loop's last frame back to its
// first. The frames stay forced: the animation never moves by itself.
void step_frames(const SelectionList& shifters, bool even_tick)
{
    for (FrameObject* shifter : shifters) {
        Active* shape = as_active(shifter);
        if (value(shifter, Shifter::detected) == 0) {
            shape->force_frame(saturate_to_int(std::min<double>(value(shifter, Shifter::alert_loop_start), shown_frame(shifter))));
            if (!even_tick)
                continue;
            const int back = shown_frame(shifter) - 1;
            shape->force_frame(std::max(
                back, positive_fmod_int(static_cast<float>(back), static_cast<float>(value(shifter, Shifter::idle_loop_end) + 1))));
        } else {
            shape->force_frame(saturate_to_int(std::max<double>(value(shifter, Shifter::idle_loop_end), shown_frame(shifter))));
            if (!even_tick)
                continue;
            const int on = shown_frame(shifter) + 1;
            shape->force_frame(std::min(on, wrap_into_range_int(static_cast<float>(on),
                                                                  static_cast<float>(value(shifter, Shifter::alert_loop_start)),
                                                                  static_cast<float>(value(shifter, Shifter::alert_loop_end) + 1))));
        }
    }
}

// The countdown holds the first delay while the player is not noticed, and otherwise runs down
// round the shot interval. An interval of 0 has no round: the countdown rests at -1, never
// shooting.
void count_down_shots(const SelectionList& shifters)
{
    for (FrameObject* shifter : shifters) {
        if (value(shifter, Shifter::detected) == 0) {
            set_value(shifter, Shifter::shot_countdown, value(shifter, Shifter::first_shot_delay));
            continue;
        }
        const double interval = value(shifter, Shifter::shot_interval);
        set_value(shifter, Shifter::shot_countdown,
                  interval == 0 ? -1
                                : positive_fmod_int(static_cast<float>(value(shifter, Shifter::shot_countdown) - 1),
                                                    static_cast<float>(interval)));
    }
}

}  // namespace

void Frame3::events_shape_shifters()
{
    const SelectionList& shifters = type_instances<Shifter>(*this);
    if (FrameObject* player = only_player(*this))
        for (FrameObject* shifter : shifters)
            shifter->set_direction(pose_towards(shifter, player));
    notice_player(*this, shifters);
    step_frames(shifters, std::fmod(global_values->get(GlobalValue::ticks_in_room), 2) == 0);
    count_down_shots(shifters);
    // Only a shifter that notices the player shoots: the countdown rests at the first delay
    // while it does not, and a first delay of 0 would otherwise shoot in every such tick.
    const SelectionList shooting = kept(shifters, [](FrameObject* shifter) {
        return value(shifter, Shifter::detected) == 1 && value(shifter, Shifter::shot_countdown) == 0 &&
               value(shifter, Shifter::shot_interval) != -1;
    });
    if (!shooting.empty()) {
        run_event_foreach(loop_shape_shifter_shoot, shooting);
        if (leaving_group())
            return;
    }
    end_group(group_shape_shifters);
}
