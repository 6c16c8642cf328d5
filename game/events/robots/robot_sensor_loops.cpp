// The for-each bodies of the robot sensors: the radius, diagonal and music tests that switch a
// sensor on, the hand-over of a sensor's state to its robot's engines or arms with the
// line-of-sight test, and the sensors' glow and flash.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/audio/media.h"
#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/value_stores.h"
#include "game/events/event_list/globals.h"
#include "game/events/sound/music_pattern.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

bool Frame3::foreach_radius_sensor(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double c = value_of(sensor, value_C), d = value_of(sensor, value_D);
    if (std::sqrt(c * c + d * d) < value_of(sensor, value_G))
        set_value(sensor, value_B, 1);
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
    // Within the 16-pixel band around one of the two diagonals: the offset is put onto it.
    if (std::abs(dx) > std::abs(dy) - 16 && std::abs(dx) < std::abs(dy) + 16) {
        set_value(sensor, value_B, 1);
        set_value(sensor, value_C, dx);
        set_value(sensor, value_D,
                  nearest_of_two(static_cast<float>(dy), static_cast<float>(dx), static_cast<float>(-dx)));
    }
    return true;
}

bool Frame3::foreach_sync_sensor(FrameObject* sensor)
{
    // The music that plays the room's sync source gives the pattern, its position and length;
    // without one the scratch cells keep what they held.
    auto* music = static_cast<INI*>(instance_of_type(MusicIni_19::type_id));
    if (group_is_on(group_in_room_play) && music) {
        const std::string source = string_of(music, 0);
        const SelectionList emitters = with_string(type_instances<MusicEmitter_156>(*this), 4, source);
        if (!emitters.empty()) {
            global_strings->set(GlobalString::scratch_text,
                                music->read_string(source, number_to_string(value_of(sensor, value_G)), ""));
            const int channel = whole(value_of(emitters.front(), value_G) - 1);
            global_values->set(GlobalValue::scratch_a,
                               channel >= 0 && channel < 32 && media ? media->channel_position_ms(channel) : 0.0);
            global_values->set(GlobalValue::scratch_b, music->read_number(source, "Length", 0));
        }
    }
    if (group_is_on(group_in_room_play) &&
        pattern_character(global_strings->get(GlobalString::scratch_text), global_values->get(GlobalValue::scratch_a),
                          global_values->get(GlobalValue::scratch_b)) == "X")
        set_value(sensor, value_B, 1);
    return true;
}

bool Frame3::foreach_sensor_engines_arms(FrameObject* sensor)
{
    const double robot = value_of(sensor, value_A);
    const double sensor_kind = value_of(sensor, value_E);
    // The main sensor drives the engines, the sub sensor the arms.
    auto hand_over = [&](double kind, const int* driven) {
        if (!group_is_on(group_in_room_play) || sensor_kind != kind)
            return;
        for (FrameObject* part : parts_of_robot(*this, driven, robot))
            for (int index : {value_B, value_C, value_D})
                set_value(part, index, value_of(sensor, index));
    };
    hand_over(0, qualifier_engines);
    hand_over(1, qualifier_arms);

    if (!group_is_on(group_in_room_play) || value_of(sensor, value_J) != 1)
        return true;
    // The line of sight: a beam from the sensor as long as the offset to the player.
    auto* beam = as_active(instance_of_type(LineOfSightDetector_66::type_id));
    if (!beam)
        return true;
    const double c = value_of(sensor, value_C), d = value_of(sensor, value_D);
    beam->set_position(sensor->x, sensor->y);
    beam->set_angle(std::atan2(0 - d, c) * degrees_per_radian);
    beam->set_x_scale(std::sqrt(c * c + d * d) / 32);
    // A blocked line switches the sensor off with the parts it drives, when it drives any.
    auto blind = [&](double kind, const int* driven) {
        if (!group_is_on(group_in_room_play) || sensor_kind != kind || !beam->overlaps_background())
            return;
        const SelectionList parts = parts_of_robot(*this, driven, robot);
        if (parts.empty())
            return;
        set_value(sensor, value_B, 0);
        for (FrameObject* part : parts)
            set_value(part, value_B, 0);
    };
    blind(0, qualifier_engines);
    blind(1, qualifier_arms);
    return true;
}

bool Frame3::foreach_sensor_hue(FrameObject* sensor)
{
    // The glow climbs while the sensor sees the player and falls while it does not.
    const double hue = sensor->get_shader_parameter(hue_parameter);
    if (group_is_on(group_in_room_play) && value_of(sensor, value_B) == 1)
        sensor->set_shader_parameter(hue_parameter, std::min(hue + 0.1, 1.6));
    else if (group_is_on(group_in_room_play) && value_of(sensor, value_B) == 0)
        sensor->set_shader_parameter(hue_parameter, std::max(hue - 0.1, 0.0));
    return true;
}

bool Frame3::foreach_flash_sensor_off(FrameObject* sensor)
{
    if (group_is_on(group_in_room_play))
        set_string(sensor, 0, "Yes");
    return true;
}

bool Frame3::foreach_flash_sensor_on(FrameObject* sensor)
{
    if (!group_is_on(group_in_room_play))
        return true;
    set_string(sensor, 0, "No");
    // A flash that follows the sensor (see "Track Sensor"), shrinking as it fades.
    auto* source = as_active(sensor);
    Active* flash = create_effect(*this, source->action_x(), source->action_y(), sensor->layer_index, 19);
    flash->force_direction(whole(value_of(sensor, value_E)));
    flash->update_frame();
    set_value(flash, value_Y, 2);
    flash->set_scale(1.0);
    set_value(flash, value_A, 30);
    set_value(flash, value_E, -0.1);
    flash->set_shader(&hue_shader);
    set_value(flash, value_F, identity_of(sensor));
    return true;
}

bool Frame3::foreach_track_sensor(FrameObject* effect)
{
    if (!group_is_on(group_in_room_play))
        return true;
    const double followed = value_of(effect, value_F);
    const SelectionList sensors = kept(qualifier_instances(qualifier_sensors),
                                       [followed](FrameObject* sensor) { return identity_of(sensor) == followed; });
    if (!sensors.empty()) {
        auto* sensor = as_active(sensors.front());
        effect->set_position(sensor->action_x(), sensor->action_y());
    }
    return true;
}
