// The robot sensors of in-room play: each kind of sensor decides whether it sees the player and
// where the player is (its signal and offset), the sensors hand that to the engines and arms of
// their robot, a faded character blinds every robot, and the sensors glow, sound and flash as
// their state changes. Each kind's events run in this order; a later one may overwrite what an
// earlier one set in the same tick.
#include <cmath>
#include <initializer_list>

#include "engine/objects/maths.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// Per tick a radius sensor's offset keeps a share of itself and takes a share of the player's
// offset: 0.9 and 0.1 at lag 0, 1 and 0 at lag 100 (the top of the range), linear between.
constexpr float most_lag = 100;
constexpr float quickest_keep = 0.9f, quickest_follow = 0.1f;

// select_by_comparison's code for "at most".
constexpr int compare_at_most = 5;

// The character is hidden from robots from this blend transparency on (alpha 223 or less).
constexpr int hidden_transparency = 32;

constexpr int sensor_sound_layer = 2;

// The player, looked up only where an event needs it: the look-up reports a missing one.
FrameObject* the_player(Frame3& frame)
{
    return frame.first_qualifier_instance(qualifier_player);
}

// Sets the part's offset to the player (integer pixels).
void measure_offset(FrameObject* part, const FrameObject* player)
{
    set_value(part, RobotPart::offset_x, player->x - part->x);
    set_value(part, RobotPart::offset_y, player->y - part->y);
}

// Null sensors set to be always on see the player on every tick; the others never.
void null_sensor_events(Frame3& frame)
{
    const SelectionList always_on = kept(type_instances<NullSensor_37>(frame), [](FrameObject* sensor) {
        return has_value(sensor, NullSensor_37::always_on, 1);
    });
    if (always_on.empty())
        return;
    if (FrameObject* player = the_player(frame))
        for (FrameObject* sensor : always_on) {
            set_value(sensor, NullSensor_37::signal, 1);
            measure_offset(sensor, player);
            sensor->set_direction(1);
        }
}

// Radius sensors follow the player's offset with a lag, corrected for their own movement since
// the last tick, and see the player within their radius.
bool radius_sensor_events(Frame3& frame)
{
    const SelectionList& radius = type_instances<RadiusSensor_28>(frame);
    if (!radius.empty())
        if (FrameObject* player = the_player(frame)) {
            for (FrameObject* sensor : radius) {
                set_value(sensor, RadiusSensor_28::moved_x, sensor->x - value_of(sensor, RadiusSensor_28::last_x));
                set_value(sensor, RadiusSensor_28::moved_y, sensor->y - value_of(sensor, RadiusSensor_28::last_y));
            }
            for (FrameObject* sensor : radius) {
                const auto lag = static_cast<float>(value_of(sensor, RadiusSensor_28::lag));
                const double follow = map_range(lag, 0, most_lag, quickest_follow, 0.0f, false);
                const double keep = map_range(lag, 0, most_lag, quickest_keep, 1.0f, false);
                auto follow_axis = [&](int offset, int player_offset, int moved) {
                    set_value(sensor, offset,
                              keep * value_of(sensor, offset) + follow * player_offset - value_of(sensor, moved));
                };
                follow_axis(RadiusSensor_28::offset_x, player->x - sensor->x, RadiusSensor_28::moved_x);
                follow_axis(RadiusSensor_28::offset_y, player->y - sensor->y, RadiusSensor_28::moved_y);
            }
        }
    set_value_of_all(radius, RadiusSensor_28::signal, 0);
    frame.run_event_foreach(loop_radius_sensor, radius);
    if (frame.leaving_group())
        return false;
    for (FrameObject* sensor : type_instances<RadiusSensor_28>(frame)) {
        set_value(sensor, RadiusSensor_28::last_x, sensor->x);
        set_value(sensor, RadiusSensor_28::last_y, sensor->y);
    }
    return true;
}

// Star sensors see along their row and column and along their diagonals; a later line
// overwrites the offset of an earlier one.
bool star_sensor_events(Frame3& frame)
{
    const SelectionList& stars = type_instances<StarSensor_36>(frame);
    set_value_of_all(stars, StarSensor_36::signal, 0);
    const SelectionList straight =
        kept(stars, [](FrameObject* sensor) { return has_value(sensor, StarSensor_36::straight_lines, 1); });
    if (!straight.empty())
        if (FrameObject* player = the_player(frame)) {
            auto near = [](int a, int b) { return a > b - star_sensor_band && a < b + star_sensor_band; };
            for (FrameObject* sensor : kept(straight, [&](FrameObject* sensor) { return near(sensor->y, player->y); })) {
                set_value(sensor, StarSensor_36::signal, 1);
                set_value(sensor, StarSensor_36::offset_x, player->x - sensor->x);
                set_value(sensor, StarSensor_36::offset_y, 0);
            }
            for (FrameObject* sensor : kept(straight, [&](FrameObject* sensor) { return near(sensor->x, player->x); })) {
                set_value(sensor, StarSensor_36::signal, 1);
                set_value(sensor, StarSensor_36::offset_x, 0);
                set_value(sensor, StarSensor_36::offset_y, player->y - sensor->y);
            }
        }
    const SelectionList diagonals = kept(type_instances<StarSensor_36>(frame), [](FrameObject* sensor) {
        return has_value(sensor, StarSensor_36::diagonal_lines, 1);
    });
    if (diagonals.empty())
        return true;
    frame.run_event_foreach(loop_star_sensor, diagonals);
    return !frame.leaving_group();
}

// Flip flop sensors are on for a share (percent) of every period.
void flip_flop_sensor_events(Frame3& frame)
{
    const SelectionList& flip_flops = type_instances<FlipFlopSensor_81>(frame);
    if (!flip_flops.empty())
        if (FrameObject* player = the_player(frame))
            for (FrameObject* sensor : flip_flops)
                measure_offset(sensor, player);
    for (FrameObject* sensor : flip_flops)
        set_value(sensor, FlipFlopSensor_81::phase,
                  std::fmod(value_of(sensor, FlipFlopSensor_81::phase) + 1, value_of(sensor, FlipFlopSensor_81::period)));
    for (FrameObject* sensor : flip_flops) {
        const int percent = map_range_int(static_cast<float>(value_of(sensor, FlipFlopSensor_81::phase)), 0,
                                          static_cast<float>(value_of(sensor, FlipFlopSensor_81::period)), 0, 100, true);
        const auto on_share = static_cast<float>(value_of(sensor, FlipFlopSensor_81::on_share));
        set_value(sensor, FlipFlopSensor_81::signal, select_by_comparison_int(percent, on_share, compare_at_most, 1, 0));
    }
    for (FrameObject* sensor : flip_flops)
        sensor->set_direction(saturate_to_int(value_of(sensor, FlipFlopSensor_81::signal)));
}

// Fixed angle sensors are always on; their offset steers the engine to keep a distance from the
// player at an angle to the bearing from the player.
void fixed_angle_sensor_events(Frame3& frame)
{
    const SelectionList& fixed = type_instances<FixedAngleSensor_90>(frame);
    const SelectionList following =
        kept(fixed, [](FrameObject* sensor) { return has_value(sensor, FixedAngleSensor_90::follows_player, 1); });
    if (!following.empty())
        if (FrameObject* player = the_player(frame))
            for (FrameObject* sensor : following) {
                const double dx = sensor->x - player->x, dy = sensor->y - player->y;
                set_value(sensor, FixedAngleSensor_90::bearing, atan2_degrees(player->y - sensor->y, dx));
                set_value(sensor, FixedAngleSensor_90::player_distance, std::sqrt(dy * dy + dx * dx));
            }
    for (FrameObject* sensor : fixed) {
        const double reach =
            value_of(sensor, FixedAngleSensor_90::reach) - value_of(sensor, FixedAngleSensor_90::player_distance);
        const double angle =
            value_of(sensor, FixedAngleSensor_90::bearing) + value_of(sensor, FixedAngleSensor_90::report_angle);
        set_value(sensor, FixedAngleSensor_90::signal, 1);
        set_value(sensor, FixedAngleSensor_90::offset_x, reach * cos_degrees(angle));
        set_value(sensor, FixedAngleSensor_90::offset_y, 0 - reach * sin_degrees(angle));
    }
}

// Sync sensors follow the music's pattern; inverted ones the other way round.
bool sync_sensor_events(Frame3& frame)
{
    const SelectionList& syncs = type_instances<SyncSensor_208>(frame);
    if (!syncs.empty()) {
        set_value_of_all(syncs, SyncSensor_208::signal, 0);
        if (FrameObject* player = the_player(frame))
            for (FrameObject* sensor : syncs)
                measure_offset(sensor, player);
        frame.run_event_foreach(loop_sync_sensor, syncs);
        if (frame.leaving_group())
            return false;
    }
    for (FrameObject* sensor : type_instances<SyncSensor_208>(frame))
        if (has_value(sensor, SyncSensor_208::inverted, 1))
            set_value(sensor, SyncSensor_208::signal, 1 - value_of(sensor, SyncSensor_208::signal));
    return true;
}

// A faded character is invisible to every robot.
void blind_robots(Frame3& frame)
{
    const SelectionList& characters = type_instances<Quobb_52>(frame);
    if (characters.size() != 1 || characters.front()->blend_color.inverted_alpha() < hidden_transparency)
        return;
    for (const int* family : std::initializer_list<const int*>{qualifier_sensors, qualifier_arms, qualifier_engines})
        set_value_of_all(frame.qualifier_instances(family), RobotPart::signal, 0);
}

// One sound per tick and direction of change, named after the first sensor that changed; the
// flash loop marks the change as announced.
bool announce_change(Frame3& frame, double signal, const char* announced, const char* sound, ForeachLoop flash)
{
    const SelectionList changed = kept(frame.qualifier_instances(qualifier_sensors), [&](FrameObject* sensor) {
        return has_value(sensor, RobotPart::signal, signal) && string_of(sensor, Sensor::announced) == announced;
    });
    if (changed.empty())
        return true;
    const bool sub = has_value(changed.front(), Sensor::drives_arms, 1);
    request_sound(frame, std::string(sub ? "Sub" : "Main") + sound, sensor_sound_layer);
    frame.run_event_foreach(flash, changed);
    return !frame.leaving_group();
}

}  // namespace

void Frame3::robot_sensor_events()
{
    null_sensor_events(*this);
    if (!radius_sensor_events(*this) || !star_sensor_events(*this))
        return;
    flip_flop_sensor_events(*this);
    fixed_angle_sensor_events(*this);
    if (!sync_sensor_events(*this))
        return;
    run_event_foreach_over_robots(*this, loop_sensor_engines_arms, qualifier_instances(qualifier_sensors));
    if (leaving_group())
        return;
    blind_robots(*this);
    run_event_foreach(loop_sensor_hue, qualifier_instances(qualifier_sensors));
    if (leaving_group())
        return;
    if (announce_change(*this, 0, "No", " Sensor Off", loop_flash_sensor_off))
        announce_change(*this, 1, "Yes", " Sensor On", loop_flash_sensor_on);
}
