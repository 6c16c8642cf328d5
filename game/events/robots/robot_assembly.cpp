// The robot assembly: while a room loads, each group of the room's robot data (the current group
// of the scratch INI object) becomes a main sensor, a sub sensor, an engine and arms. Each part is
// made by its creation loop: one event per type text creates the part at (0, 0), then a common
// event fills every part of the family that is not set up yet (only the new one) from the group
// and puts it on the centre of its tile, then the loop clears its step flag.
#include <span>
#include <string>

#include "engine/data/ini_object.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/robots/robot_parts.h"
#include "game/frames/frame3.h"

namespace {

constexpr int tile_size = 32;              // pixels per tile of the robot data's X and Y
constexpr int part_layer = 2;              // the layer of every part but three kinds of arms
constexpr int main_sensor_animation = 12;  // a sub sensor shows the next animation
constexpr int hopper_rest_frame = 5;       // the last picture of a hop, where its animation rests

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
    return tile * tile_size + tile_size / 2;
}

// One type event of a creation loop: the type text of the robot data and what it creates.
struct PartType {
    const char* text;
    void (*create)(Frame& frame, const INI& data);
};

template <typename Type, int layer = part_layer>
void create_part(Frame& frame, const INI&)
{
    create_room_object<Type>(frame, 0, 0, layer);
}

// A null sensor shows its "Sensor Value A" (its always-on setting) as its direction.
void create_null_sensor(Frame& frame, const INI& data)
{
    create_room_object<NullSensor_37>(frame, 0, 0, part_layer)->set_direction(saturate_to_int(number(data, "Sensor Value A")));
}

void create_radius_sensor(Frame& frame, const INI& data)
{
    auto* sensor = create_room_object<RadiusSensor_28>(frame, 0, 0, part_layer);
    set_value(sensor, RadiusSensor_28::last_x, tile_centre(number(data, "X")));
    set_value(sensor, RadiusSensor_28::last_y, tile_centre(number(data, "Y")));
}

// The direction shows the lines a star sensor looks along: 2 x diagonals + straight lines.
void create_star_sensor(Frame& frame, const INI& data)
{
    const double diagonals = number(data, "Sensor Value B");
    create_room_object<StarSensor_36>(frame, 0, 0, part_layer)
        ->set_direction(saturate_to_int(2 * diagonals + number(data, "Sensor Value A")));
}

void create_hopper(Frame& frame, const INI&)
{
    auto* hopper = create_room_object<HopperEngine_102>(frame, 0, 0, part_layer);
    hopper->force_frame(hopper_rest_frame);
    hopper->restore_frame();
}

constexpr PartType sensor_types[] = {
    {"Null Sensor", create_null_sensor},
    {"Radius", create_radius_sensor},
    {"Star", create_star_sensor},
    {"Flip Flop", create_part<FlipFlopSensor_81>},
    {"Fixed Angle", create_part<FixedAngleSensor_90>},
    {"Sync", create_part<SyncSensor_208>},
};

constexpr PartType engine_types[] = {
    {"Null Engine", create_part<NullEngine_39>},
    {"8-Direction", create_part<Obj8DirectionEngine_29>},
    {"360-Degree", create_part<Obj360DegreeEngine_40>},
    {"Back and Fourth", create_part<BackAndFourthEngine_87>},
    {"Hopper", create_hopper},
};

constexpr PartType arms_types[] = {
    {"Null Arms", create_part<NullArms_38, 0>},
    {"Double Plasma", create_part<DoublePlasmaArms_30, 0>},
    {"Ghost Cannon", create_part<GhostCannonArms_104>},
    {"Magnet", create_part<MagnetArms_68, 0>},
    {"Laser", create_part<LaserArms_71>},
    {"Chaos Laser", create_part<ChaosLaserArms_82>},
    {"Electric", create_part<ElectricArms_88>},
    {"Pulse", create_part<PulseArms_113>},
    {"Heat Seeker", create_part<HeatSeeker_116>},
};

// The type events: the part whose text equals the group's type key (exactly) is created.
void create_by_type(Frame& frame, const INI& data, const std::string& type_key, std::span<const PartType> types)
{
    const std::string type = data.read_current_string(type_key, "");
    for (const PartType& part : types)
        if (type == part.text)
            part.create(frame, data);
}

// The common event's steps, each over every new part before the next starts: the robot id, the
// three settings in a row from first_setting, the tile's centre.
void fill_from_group(const SelectionList& parts, const INI& data, int first_setting,
                     const char* const (&settings)[3])
{
    for (FrameObject* part : parts)
        set_value(part, RobotPart::robot_id, number(data, "Robot ID"));
    for (int k = 0; k < 3; ++k)
        for (FrameObject* part : parts)
            set_value(part, first_setting + k, number(data, settings[k]));
    for (FrameObject* part : parts)
        part->set_x(saturate_to_int(tile_centre(number(data, "X"))));
    for (FrameObject* part : parts)
        part->set_y(saturate_to_int(tile_centre(number(data, "Y"))));
}

SelectionList not_set_up(Frame& frame, const int* family, int set_up)
{
    return kept(frame.qualifier_instances(family), [set_up](FrameObject* part) { return value_of(part, set_up) == 0; });
}

// The common event of the engine and arms loops: the family's parts that are not set up yet
// (only the part just made) are filled from the group and marked set up.
template <typename Family>
void set_up_new_parts(Frame& frame, const INI& data, const int* family, const char* const (&settings)[3])
{
    const SelectionList parts = not_set_up(frame, family, Family::set_up);
    fill_from_group(parts, data, Family::first_setting, settings);
    for (FrameObject* part : parts)
        set_value(part, Family::set_up, 1);
}

constexpr const char* sensor_settings[3] = {"Sensor Value A", "Sensor Value B", "Sensor Value C"};
constexpr const char* engine_settings[3] = {"Engine Value A", "Engine Value B", "Engine Value C"};
constexpr const char* arms_settings[3] = {"Arms Value A", "Arms Value B", "Arms Value C"};

// The common event of the sensor loop: besides the robot's keys, which of the robot's sensors it
// is, its line of sight, and the offset to the player from its new place until the tick's events
// measure it.
void set_up_new_sensor(Frame& frame, const INI& data)
{
    const SelectionList fresh = not_set_up(frame, qualifier_sensors, Sensor::set_up);
    fill_from_group(fresh, data, Sensor::first_setting, sensor_settings);
    for (FrameObject* sensor : fresh)
        set_value(sensor, Sensor::drives_arms, number(data, "Is Arms Sensor"));
    for (FrameObject* sensor : fresh)
        set_value(sensor, Sensor::needs_sight, number(data, "Sensor Line of Sight"));
    FrameObject* player = fresh.empty() ? nullptr : frame.first_qualifier_instance(qualifier_player);
    if (player)
        for (FrameObject* sensor : fresh) {
            set_value(sensor, RobotPart::offset_x, player->x - sensor->x);
            set_value(sensor, RobotPart::offset_y, player->y - sensor->y);
        }
    for (FrameObject* sensor : fresh)
        as_active(sensor)->set_animation(saturate_to_int(value_of(sensor, Sensor::drives_arms) + main_sensor_animation));
    for (FrameObject* sensor : fresh)
        set_value(sensor, Sensor::set_up, 1);
}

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
    create_by_type(*this, *data, "Sensor Type", sensor_types);
    set_up_new_sensor(*this, *data);
    group_flags[group_create_sensor_step] = 0;
    return true;
}

bool Frame3::loop_create_engine()
{
    INI* data = robot_data(*this);
    if (!data || !group_is_on(group_room_contents) || !flag_is_set(group_create_engine_step))
        return true;
    create_by_type(*this, *data, "Engine Type", engine_types);
    set_up_new_parts<Engine>(*this, *data, qualifier_engines, engine_settings);
    group_flags[group_create_engine_step] = 0;
    return true;
}

bool Frame3::loop_create_arms()
{
    INI* data = robot_data(*this);
    if (!data || !group_is_on(group_room_contents) || !flag_is_set(group_create_arms_step))
        return true;
    create_by_type(*this, *data, "Arms Type", arms_types);
    set_up_new_parts<Arms>(*this, *data, qualifier_arms, arms_settings);
    group_flags[group_create_arms_step] = 0;
    return true;
}
