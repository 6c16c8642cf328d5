// The robot sensors of in-room play: each kind of sensor decides whether it sees the player and
// where the player is (value B on or off, values C and D the offset), the sensors hand that to
// the engines and arms of their robot, a faded character blinds every robot, and the sensors glow,
// sound and flash as their state changes.
#include <cmath>
#include <initializer_list>

#include "engine/objects/maths.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

// Sets the part's offset to the player (integer pixels).
void measure_offset(FrameObject* part, const FrameObject* player)
{
    set_value(part, value_C, player->x - part->x);
    set_value(part, value_D, player->y - part->y);
}

void set_all(const SelectionList& list, int index, double value)
{
    for (FrameObject* object : list)
        set_value(object, index, value);
}

}  // namespace

void Frame3::robot_sensor_events()
{
    auto player = [this] { return first_qualifier_instance(qualifier_player); };

    // A Null Sensor with setting A = 1 always sees the player.
    const SelectionList always_on =
        kept(type_instances<NullSensor_37>(*this), [](FrameObject* sensor) { return value_of(sensor, value_G) == 1; });
    if (!always_on.empty())
        if (FrameObject* target = player())
            for (FrameObject* sensor : always_on) {
                set_value(sensor, value_B, 1);
                measure_offset(sensor, target);
                sensor->set_direction(1);
            }

    // Radius Sensors follow the player's offset with a lag, corrected for their own movement
    // since the last tick (values M, N), and see the player within their radius.
    const SelectionList& radius = type_instances<RadiusSensor_28>(*this);
    if (!radius.empty())
        if (FrameObject* target = player()) {
            for (FrameObject* sensor : radius) {
                set_value(sensor, value_M, sensor->x - value_of(sensor, value_K));
                set_value(sensor, value_N, sensor->y - value_of(sensor, value_L));
            }
            for (FrameObject* sensor : radius) {
                const float lag = static_cast<float>(value_of(sensor, value_H));
                const double follow = map_range(lag, 0, 100, 0.1f, 0.0f, false);
                const double keep = map_range(lag, 0, 100, 0.9f, 1.0f, false);
                set_value(
                    sensor, value_C,
                    keep * value_of(sensor, value_C) + follow * (target->x - sensor->x) - value_of(sensor, value_M));
                set_value(
                    sensor, value_D,
                    keep * value_of(sensor, value_D) + follow * (target->y - sensor->y) - value_of(sensor, value_N));
            }
        }
    set_all(radius, value_B, 0);
    run_event_foreach(loop_radius_sensor, radius);
    if (leaving_group())
        return;
    for (FrameObject* sensor : type_instances<RadiusSensor_28>(*this)) {
        set_value(sensor, value_K, sensor->x);
        set_value(sensor, value_L, sensor->y);
    }

    // Star Sensors see along their row and column (setting A) and their diagonals (setting B);
    // a later line overwrites the offset of an earlier one.
    const SelectionList& stars = type_instances<StarSensor_36>(*this);
    set_all(stars, value_B, 0);
    const SelectionList lines = kept(stars, [](FrameObject* sensor) { return value_of(sensor, value_G) == 1; });
    if (!lines.empty())
        if (FrameObject* target = player()) {
            for (FrameObject* sensor : kept(lines, [target](FrameObject* sensor) {
                     return sensor->y > target->y - 16 && sensor->y < target->y + 16;
                 })) {
                set_value(sensor, value_B, 1);
                set_value(sensor, value_C, target->x - sensor->x);
                set_value(sensor, value_D, 0);
            }
            for (FrameObject* sensor : kept(lines, [target](FrameObject* sensor) {
                     return sensor->x > target->x - 16 && sensor->x < target->x + 16;
                 })) {
                set_value(sensor, value_B, 1);
                set_value(sensor, value_C, 0);
                set_value(sensor, value_D, target->y - sensor->y);
            }
        }
    const SelectionList diagonals =
        kept(type_instances<StarSensor_36>(*this), [](FrameObject* sensor) { return value_of(sensor, value_H) == 1; });
    if (!diagonals.empty()) {
        run_event_foreach(loop_star_sensor, diagonals);
        if (leaving_group())
            return;
    }

    // Flip Flop Sensors are on for a share (setting B, percent) of every period (setting A).
    const SelectionList& flip_flops = type_instances<FlipFlopSensor_81>(*this);
    if (!flip_flops.empty())
        if (FrameObject* target = player())
            for (FrameObject* sensor : flip_flops)
                measure_offset(sensor, target);
    for (FrameObject* sensor : flip_flops)
        set_value(sensor, value_I, std::fmod(value_of(sensor, value_I) + 1, value_of(sensor, value_G)));
    for (FrameObject* sensor : flip_flops) {
        const int phase = map_range_int(static_cast<float>(value_of(sensor, value_I)), 0,
                                        static_cast<float>(value_of(sensor, value_G)), 0, 100, true);
        set_value(sensor, value_B,
                  select_by_comparison_int(phase, static_cast<float>(value_of(sensor, value_H)), 5, 1, 0));
    }
    for (FrameObject* sensor : flip_flops)
        sensor->set_direction(whole(value_of(sensor, value_B)));

    // Fixed Angle Sensors are always on; their offset steers the engine to keep a distance
    // (setting B) from the player at an angle (setting A) to the bearing from the player.
    const SelectionList& fixed = type_instances<FixedAngleSensor_90>(*this);
    const SelectionList following = kept(fixed, [](FrameObject* sensor) { return value_of(sensor, value_I) == 1; });
    if (!following.empty())
        if (FrameObject* target = player())
            for (FrameObject* sensor : following) {
                const double dx = sensor->x - target->x, dy = sensor->y - target->y;
                set_value(sensor, value_K, atan2_degrees(target->y - sensor->y, dx));
                set_value(sensor, value_L, std::sqrt(dy * dy + dx * dx));
            }
    for (FrameObject* sensor : fixed) {
        const double reach = value_of(sensor, value_H) - value_of(sensor, value_L);
        const double angle = value_of(sensor, value_K) + value_of(sensor, value_G);
        set_value(sensor, value_B, 1);
        set_value(sensor, value_C, reach * cos_degrees(angle));
        set_value(sensor, value_D, 0 - reach * sin_degrees(angle));
    }

    // Sync Sensors follow the music's pattern; setting B = 1 inverts them.
    const SelectionList& syncs = type_instances<SyncSensor_208>(*this);
    if (!syncs.empty()) {
        set_all(syncs, value_B, 0);
        if (FrameObject* target = player())
            for (FrameObject* sensor : syncs)
                measure_offset(sensor, target);
        run_event_foreach(loop_sync_sensor, syncs);
        if (leaving_group())
            return;
    }
    for (FrameObject* sensor : type_instances<SyncSensor_208>(*this))
        if (value_of(sensor, value_H) == 1)
            set_value(sensor, value_B, 1 - value_of(sensor, value_B));

    run_event_foreach(loop_sensor_engines_arms, qualifier_instances(qualifier_sensors));
    if (leaving_group())
        return;

    // A faded character is invisible to every robot.
    const SelectionList& characters = type_instances<Quobb_52>(*this);
    if (characters.size() == 1 && characters.front()->blend_color.inverted_alpha() >= 32)
        for (const int* family :
             std::initializer_list<const int*>{qualifier_sensors, qualifier_arms, qualifier_engines})
            set_all(qualifier_instances(family), value_B, 0);

    run_event_foreach(loop_sensor_hue, qualifier_instances(qualifier_sensors));
    if (leaving_group())
        return;

    // One sound per tick and direction of change, named after the first sensor that changed.
    auto announce = [this](double state, const char* shown, const char* sound, ForeachLoop flash) {
        const SelectionList changed = kept(qualifier_instances(qualifier_sensors), [&](FrameObject* sensor) {
            return value_of(sensor, value_B) == state && string_of(sensor, 0) == shown;
        });
        if (changed.empty())
            return;
        request_sound(*this, std::string(value_of(changed.front(), value_E) == 1 ? "Sub" : "Main") + sound, 2);
        run_event_foreach(flash, changed);
    };
    announce(0, "No", " Sensor Off", loop_flash_sensor_off);
    if (leaving_group())
        return;
    announce(1, "Yes", " Sensor On", loop_flash_sensor_on);
}
