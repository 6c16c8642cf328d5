// The for-each bodies of the robot sensors: the radius, diagonal and music tests that switch a
// sensor on, the hand-over of a sensor's state to its robot's engines or arms with the
// line-of-sight test, and the sensors' glow and flash.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/data/ini_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/maths.h"
#include "game/events/robots/robot_parts.h"
#include "game/events/sound/music_sync.h"
#include "game/frames/frame3.h"

namespace {

// The line-of-sight detector's picture is this many pixels long, unscaled.
constexpr double line_of_sight_length = 32;

// A sensor's glow (its hue) climbs by a step per tick up to the top while it sees the player,
// and falls back to 0 while it does not.
constexpr double hue_step = 0.1, hue_top = 1.6;

// The flash of a sensor that switches on: a glow animation that fades out (transparency gained
// per tick, gone after 9 ticks) and shrinks (scale lost per tick).
constexpr int flash_animation = 19;
constexpr int flash_fading = 30;
constexpr double flash_growth = -0.1;

// Whether the object is an instance of one of the qualifier's types.
bool of_types(const FrameObject* object, const int* qualifier)
{
    for (const int* type = qualifier; *type != 0; ++type)
        if (object->type_id == *type)
            return true;
    return false;
}

}  // namespace

bool Frame3::foreach_radius_sensor(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double c = value_of(sensor, RadiusSensor_28::offset_x), d = value_of(sensor, RadiusSensor_28::offset_y);
    if (std::sqrt(c * c + d * d) < value_of(sensor, RadiusSensor_28::radius))
        set_value(sensor, RadiusSensor_28::signal, 1);
    return true;
}

bool Frame3::foreach_star_sensor(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    FrameObject* player = first_qualifier_instance(qualifier_player);
    if (!player)
        return true;
    const int dx = player->x - sensor->x, dy = player->y - sensor->y;
    // Within the band around one of the two diagonals: the offset is put onto it.
    if (std::abs(dx) > std::abs(dy) - star_sensor_band && std::abs(dx) < std::abs(dy) + star_sensor_band) {
        set_value(sensor, StarSensor_36::signal, 1);
        set_value(sensor, StarSensor_36::offset_x, dx);
        set_value(sensor, StarSensor_36::offset_y,
                  nearest_of_two(static_cast<float>(dy), static_cast<float>(dx), static_cast<float>(-dx)));
    }
    return true;
}

bool Frame3::foreach_sync_sensor(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    read_sync_track(*this, number_to_string(value_of(sensor, SyncSensor_208::track)));
    if (on_sync_beat(*this))
        set_value(sensor, SyncSensor_208::signal, 1);
    return true;
}

bool Frame3::foreach_sensor_engines_arms(FrameObject* sensor)
{
    const double robot = value_of(sensor, RobotPart::robot_id);
    const double drives_arms = value_of(sensor, Sensor::drives_arms);
    // The main sensor drives the engines, the sub sensor the arms.
    auto hand_over = [&](double kind, const int* driven) {
        if (!group_is_on(group_in_room_play) || drives_arms != kind)
            return;
        for (FrameObject* part : parts_of_robot(*this, driven, robot))
            for (int index : {RobotPart::signal, RobotPart::offset_x, RobotPart::offset_y})
                set_value(part, index, value_of(sensor, index));
    };
    hand_over(0, qualifier_engines);
    hand_over(1, qualifier_arms);

    if (!group_is_on(group_in_room_play) || value_of(sensor, Sensor::needs_sight) != 1)
        return true;
    // The line of sight: a beam from the sensor as long as the offset to the player.
    auto* beam = as_active(instance_of_type(LineOfSightDetector_66::type_id));
    if (!beam)
        return true;
    const double c = value_of(sensor, RobotPart::offset_x), d = value_of(sensor, RobotPart::offset_y);
    beam->set_position(sensor->x, sensor->y);
    beam->set_angle(std::atan2(0 - d, c) * degrees_per_radian);
    beam->set_x_scale(std::sqrt(c * c + d * d) / line_of_sight_length);
    // A blocked line switches the sensor off with the parts it drives, when it drives any.
    auto blind = [&](double kind, const int* driven) {
        if (!group_is_on(group_in_room_play) || drives_arms != kind || !beam->overlaps_background())
            return;
        const SelectionList parts = parts_of_robot(*this, driven, robot);
        if (parts.empty())
            return;
        set_value(sensor, RobotPart::signal, 0);
        for (FrameObject* part : parts)
            set_value(part, RobotPart::signal, 0);
    };
    blind(0, qualifier_engines);
    blind(1, qualifier_arms);
    return true;
}

bool Frame3::foreach_sensor_hue(FrameObject* sensor)
{
    // The glow climbs while the sensor sees the player and falls while it does not.
    const double hue = sensor->get_shader_parameter(hue_parameter);
    if (group_is_on(group_in_room_play) && has_value(sensor, RobotPart::signal, 1))
        sensor->set_shader_parameter(hue_parameter, std::min(hue + hue_step, hue_top));
    else if (group_is_on(group_in_room_play) && has_value(sensor, RobotPart::signal, 0))
        sensor->set_shader_parameter(hue_parameter, std::max(hue - hue_step, 0.0));
    return true;
}

bool Frame3::foreach_flash_sensor_off(FrameObject* sensor)
{
    if (group_is_on(group_in_room_play))
        set_string(sensor, Sensor::announced, "Yes");
    return true;
}

bool Frame3::foreach_flash_sensor_on(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    set_string(sensor, Sensor::announced, "No");
    // A flash that follows the sensor (see "Track Sensor"), shrinking as it fades.
    auto* source = as_active(sensor);
    Active* flash = create_effect(*this, source->action_x(), source->action_y(), sensor->layer_index, flash_animation);
    flash->force_direction(saturate_to_int(value_of(sensor, Sensor::drives_arms)));
    flash->update_frame();
    set_value(flash, GlowSmokeEffect_55::sprite_layer, 2);
    flash->set_scale(1.0);
    set_value(flash, GlowSmokeEffect_55::fading_speed, flash_fading);
    set_value(flash, GlowSmokeEffect_55::growth, flash_growth);
    flash->set_shader(&hue_shader);
    set_value(flash, GlowSmokeEffect_55::followed_sensor, identity_of(sensor));
    return true;
}

bool Frame3::foreach_track_sensor(FrameObject* effect)
{
    if (!group_is_on(group_in_room_play))
        return true;
    // An identity names one object at most: it is looked up rather than searched for among the
    // sensors.
    FrameObject* followed = instance_from_number(value_of(effect, GlowSmokeEffect_55::followed_sensor));
    if (followed && of_types(followed, qualifier_sensors)) {
        auto* sensor = as_active(followed);
        effect->set_position(sensor->action_x(), sensor->action_y());
    }
    return true;
}
