// The robot assembly: while a room loads, each group of the room's robot data (the current group
// of the scratch INI object) becomes a main sensor, a sub sensor, an engine and arms. Each part is
// made by its creation loop: one event per type text creates the part at (0, 0), then a common
// event fills every part of the family that is not set up yet (only the new one) from the group
// and puts it on the centre of its tile, then the loop clears its step flag.
#include <string>

#include "engine/data/ini_object.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

INI* robot_data(Frame& frame)
{
    return static_cast<INI*>(frame.instance_of_type(WorldBinInidataForTemporaryReading_35::type_id));
}

double number(const INI& data, const std::string& key)
{
    return data.read_number(data.current_group, key, 0.0);
}

// The centre of the tile, in frame pixels before the move into the room's tile grid.
double tile_centre(double tile)
{
    return tile * 32 + 16;
}

// The common event of the engine and arms loops: the family's parts that are not set up yet
// (value E 0: only the part just made) get, each action a pass of its own, the robot id, their
// three settings (values F, G, H) and their tile's centre, and value E := 1.
void set_up_new_parts(Frame& frame, const INI& data, const int* family, const char* const (&settings)[3])
{
    const SelectionList parts =
        kept(frame.qualifier_instances(family), [](FrameObject* part) { return value_of(part, value_E) == 0; });
    for (FrameObject* part : parts)
        set_value(part, value_A, number(data, "Robot ID"));
    for (int k = 0; k < 3; ++k)
        for (FrameObject* part : parts)
            set_value(part, value_F + k, number(data, settings[k]));
    for (FrameObject* part : parts)
        part->set_x(whole(tile_centre(number(data, "X"))));
    for (FrameObject* part : parts)
        part->set_y(whole(tile_centre(number(data, "Y"))));
    for (FrameObject* part : parts)
        set_value(part, value_E, 1);
}

constexpr const char* sensor_settings[3] = {"Sensor Value A", "Sensor Value B", "Sensor Value C"};
constexpr const char* engine_settings[3] = {"Engine Value A", "Engine Value B", "Engine Value C"};
constexpr const char* arms_settings[3] = {"Arms Value A", "Arms Value B", "Arms Value C"};

}  // namespace

bool Frame3::loop_create_robot()
{
    INI* data = robot_data(*this);
    auto assembling = [this, data] { return data && group_is_on(group_room_contents); };
    if (assembling())
        data->set_group(data->group_name(loop_position(FastLoop::create_robot)));
    // The sensor loop reads one sensor's keys under common names: the main sensor's, then the
    // sub sensor's.
    auto build_sensor = [&](const std::string& which, int is_arms_sensor) {
        const std::string group = data->current_group;
        data->write_string(group, "Sensor Type", data->read_current_string(which + " Type", ""));
        for (const char* key : {" Value A", " Value B", " Value C", " Line of Sight"})
            data->write_number(group, std::string("Sensor") + key, number(*data, which + key));
        data->write_number(group, "Is Arms Sensor", is_arms_sensor);
        group_flags[group_create_sensor_step] = 1;
        run_fast_loop(FastLoop::create_sensor, 1, [this] { loop_create_sensor(); });
    };
    if (assembling()) {
        build_sensor("Main Sensor", 0);
        build_sensor("Sub Sensor", 1);
    }
    if (assembling()) {
        group_flags[group_create_engine_step] = 1;
        run_fast_loop(FastLoop::create_engine, 1, [this] { loop_create_engine(); });
    }
    if (assembling()) {
        group_flags[group_create_arms_step] = 1;
        run_fast_loop(FastLoop::create_arms, 1, [this] { loop_create_arms(); });
    }
    return true;
}

bool Frame3::loop_create_sensor()
{
    INI* data = robot_data(*this);
    if (!data || !group_is_on(group_room_contents) || !flag_is_set(group_create_sensor_step))
        return true;
    const std::string type = data->read_current_string("Sensor Type", "");
    if (type == "Null Sensor")
        create_instance<NullSensor_37>(*this, 0, 0, 2)->set_direction(whole(number(*data, "Sensor Value A")));
    if (type == "Radius") {
        auto* sensor = create_instance<RadiusSensor_28>(*this, 0, 0, 2);
        set_value(sensor, value_K, tile_centre(number(*data, "X")));
        set_value(sensor, value_L, tile_centre(number(*data, "Y")));
    }
    if (type == "Star") {
        const double lines = number(*data, "Sensor Value B");
        create_instance<StarSensor_36>(*this, 0, 0, 2)
            ->set_direction(whole(2 * lines + number(*data, "Sensor Value A")));
    }
    if (type == "Flip Flop")
        create_instance<FlipFlopSensor_81>(*this, 0, 0, 2);
    if (type == "Fixed Angle")
        create_instance<FixedAngleSensor_90>(*this, 0, 0, 2);
    if (type == "Sync")
        create_instance<SyncSensor_208>(*this, 0, 0, 2);

    const SelectionList fresh = kept(qualifier_instances(qualifier_sensors),
                                     [](FrameObject* sensor) { return value_of(sensor, value_F) == 0; });
    if (!fresh.empty()) {
        for (FrameObject* sensor : fresh)
            set_value(sensor, value_A, number(*data, "Robot ID"));
        for (FrameObject* sensor : fresh)
            set_value(sensor, value_E, number(*data, "Is Arms Sensor"));
        for (int k = 0; k < 3; ++k)
            for (FrameObject* sensor : fresh)
                set_value(sensor, value_G + k, number(*data, sensor_settings[k]));
        for (FrameObject* sensor : fresh)
            set_value(sensor, value_J, number(*data, "Sensor Line of Sight"));
        for (FrameObject* sensor : fresh)
            sensor->set_x(whole(tile_centre(number(*data, "X"))));
        for (FrameObject* sensor : fresh)
            sensor->set_y(whole(tile_centre(number(*data, "Y"))));
        // The offset to the player from the sensor's new place, until the tick's events measure it.
        if (FrameObject* player = first_qualifier_instance(qualifier_player))
            for (FrameObject* sensor : fresh) {
                set_value(sensor, value_C, player->x - sensor->x);
                set_value(sensor, value_D, player->y - sensor->y);
            }
        // Animation 12 shows a main sensor, 13 a sub sensor.
        for (FrameObject* sensor : fresh)
            as_active(sensor)->set_animation(whole(value_of(sensor, value_E) + 12));
        for (FrameObject* sensor : fresh)
            set_value(sensor, value_F, 1);
    }
    group_flags[group_create_sensor_step] = 0;
    return true;
}

bool Frame3::loop_create_engine()
{
    INI* data = robot_data(*this);
    if (!data || !group_is_on(group_room_contents) || !flag_is_set(group_create_engine_step))
        return true;
    const std::string type = data->read_current_string("Engine Type", "");
    if (type == "Null Engine")
        create_instance<NullEngine_39>(*this, 0, 0, 2);
    if (type == "8-Direction")
        create_instance<Obj8DirectionEngine_29>(*this, 0, 0, 2);
    if (type == "360-Degree")
        create_instance<Obj360DegreeEngine_40>(*this, 0, 0, 2);
    if (type == "Back and Fourth")
        create_instance<BackAndFourthEngine_87>(*this, 0, 0, 2);
    if (type == "Hopper") {
        // A hopper starts on the last picture of its fall, where its animation rests.
        auto* hopper = create_instance<HopperEngine_102>(*this, 0, 0, 2);
        hopper->force_frame(5);
        hopper->restore_frame();
    }
    set_up_new_parts(*this, *data, qualifier_engines, engine_settings);
    group_flags[group_create_engine_step] = 0;
    return true;
}

bool Frame3::loop_create_arms()
{
    INI* data = robot_data(*this);
    if (!data || !group_is_on(group_room_contents) || !flag_is_set(group_create_arms_step))
        return true;
    const std::string type = data->read_current_string("Arms Type", "");
    if (type == "Null Arms")
        create_instance<NullArms_38>(*this, 0, 0, 0);
    if (type == "Double Plasma")
        create_instance<DoublePlasmaArms_30>(*this, 0, 0, 0);
    if (type == "Ghost Cannon")
        create_instance<GhostCannonArms_104>(*this, 0, 0, 2);
    if (type == "Magnet")
        create_instance<MagnetArms_68>(*this, 0, 0, 0);
    if (type == "Laser")
        create_instance<LaserArms_71>(*this, 0, 0, 2);
    if (type == "Chaos Laser")
        create_instance<ChaosLaserArms_82>(*this, 0, 0, 2);
    if (type == "Electric")
        create_instance<ElectricArms_88>(*this, 0, 0, 2);
    if (type == "Pulse")
        create_instance<PulseArms_113>(*this, 0, 0, 2);
    if (type == "Heat Seeker")
        create_instance<HeatSeeker_116>(*this, 0, 0, 2);
    set_up_new_parts(*this, *data, qualifier_arms, arms_settings);
    group_flags[group_create_arms_step] = 0;
    return true;
}

bool Frame3::loop_heat_seeker_shot()
{
    // One pair of missiles, 24 pixels apart at the firing heat seeker's action point, each aimed
    // at the player's place at launch and carrying the heat seeker's missile kind.
    for (int offset : {-12, 12}) {
        if (!group_is_on(group_in_room_play))
            continue;
        const SelectionList firing =
            kept(type_instances<HeatSeeker_116>(*this), [](FrameObject* arms) { return value_of(arms, value_J) == 1; });
        if (firing.empty())
            continue;
        auto* launcher = as_active(firing.front());
        auto* missile = create_instance<HeatSeekerBullet_117>(*this, launcher->action_x() + offset,
                                                              launcher->action_y(), launcher->layer_index);
        set_value(missile, value_C, launcher->x + value_of(launcher, value_C));
        set_value(missile, value_D, launcher->y + value_of(launcher, value_D));
        set_value(missile, value_A, value_of(launcher, value_H));
    }
    return true;
}
