// The values and strings that every type of a qualifier keeps in the same slot, for the event code
// that walks a whole qualifier at once. Each name is one member type's name from its table; the
// checks below hold the other members whose tables name the slot to the same place, so a table
// that moves one of them stops the build.
#pragma once

#include "game/objects/object_types.h"

// Every part of a robot (qualifier_sensors, qualifier_engines, qualifier_arms): the robot it
// belongs to and what its driving sensor reports.
struct RobotPart {
    static constexpr int robot_id = NullEngine_39::robot_id;
    static constexpr int signal = NullEngine_39::signal;
    static constexpr int offset_x = NullEngine_39::offset_x;
    static constexpr int offset_y = NullEngine_39::offset_y;
};

// Every sensor (qualifier_sensors). The robot's "Sensor Value A" to "C" fill the three values from
// first_setting on; what each means is the sensor type's own.
struct Sensor {
    static constexpr int drives_arms = NullSensor_37::drives_arms;
    static constexpr int set_up = NullSensor_37::set_up;
    static constexpr int first_setting = NullSensor_37::always_on;
    static constexpr int needs_sight = NullSensor_37::needs_sight;
    static constexpr int announced = NullSensor_37::announced;
};

// Every engine (qualifier_engines) and every arms (qualifier_arms): set up once, and the robot's
// "Engine Value A" to "C" or "Arms Value A" to "C" in the three values from first_setting on.
struct Engine {
    static constexpr int set_up = NullEngine_39::set_up;
    static constexpr int first_setting = Obj8DirectionEngine_29::speed_level;
};
struct Arms {
    static constexpr int set_up = NullArms_38::set_up;
    static constexpr int first_setting = DoublePlasmaArms_30::reload_ticks;
};

// Every object that the loop "Moveable" moves (qualifier_moveables).
struct Moveable {
    static constexpr int velocity_x = PlasmaPulseBullet_33::velocity_x;
    static constexpr int velocity_y = PlasmaPulseBullet_33::velocity_y;
    static constexpr int due_x = PlasmaPulseBullet_33::due_x;
    static constexpr int due_y = PlasmaPulseBullet_33::due_y;
    static constexpr int stops_at_walls = PlasmaPulseBullet_33::stops_at_walls;
    static constexpr int blocked = PlasmaPulseBullet_33::blocked;
    static constexpr int wall_test = PlasmaPulseBullet_33::wall_test;
};

// The conductors (qualifier_conductors).
struct Conductor {
    static constexpr int conducts = ConductorBlock_99::conducts;
    static constexpr int last_charge = ConductorBlock_99::last_charge;
    static constexpr int sends_impulse = ConductorBlock_99::sends_impulse;
    static constexpr int charge_left = ConductorBlock_99::charge_left;
    static constexpr int charge_ticks = ConductorBlock_99::charge_ticks;
    static constexpr int accepts_below = ConductorBlock_99::accepts_below;
    static constexpr int charged = ConductorBlock_99::charged;
    static constexpr int cause = ConductorBlock_99::cause;
    static constexpr int charge_cause = ConductorBlock_99::charge_cause;
};

// Every deadly object (qualifier_danger): the cause of death it deals and whom it killed.
struct Danger {
    static constexpr int cause = Lava_64::cause;
    static constexpr int victim = Lava_64::victim;
};

// Every room sprite (qualifier_sprites): the kind and the identifier by which scripts find it.
struct SpriteTag {
    static constexpr int kind = Lava_64::kind;
    static constexpr int identifier = Lava_64::identifier;
};

// Every object placed once in the drawing order at the end of a tick (qualifier_layered_sprites,
// and qualifier_bullets for the flag).
struct LayeredSprite {
    static constexpr int sprite_layer = Lava_64::sprite_layer;
    static constexpr int layered = Lava_64::layered;
};

// Both forms of the player (qualifier_player): their speeds, hundredths of a pixel per tick.
struct PlayerBody {
    static constexpr int speed_x = Quobb_52::speed_x;
    static constexpr int speed_y = Quobb_52::speed_y;
};

// The checks: each member type whose table names a slot of its qualifier keeps it in that place.
namespace qualifier_values_check {

template <typename Part>
constexpr bool robot_part()
{
    return Part::robot_id == RobotPart::robot_id && Part::signal == RobotPart::signal &&
           Part::offset_x == RobotPart::offset_x && Part::offset_y == RobotPart::offset_y;
}
template <typename Part>
constexpr bool sensor()
{
    return robot_part<Part>() && Part::drives_arms == Sensor::drives_arms && Part::set_up == Sensor::set_up &&
           Part::needs_sight == Sensor::needs_sight && Part::announced == Sensor::announced;
}
template <typename Part, typename Family>
constexpr bool driven_part()
{
    return robot_part<Part>() && Part::set_up == Family::set_up;
}
template <typename Object>
constexpr bool moveable()
{
    return Object::velocity_x == Moveable::velocity_x && Object::velocity_y == Moveable::velocity_y &&
           Object::due_x == Moveable::due_x && Object::due_y == Moveable::due_y &&
           Object::stops_at_walls == Moveable::stops_at_walls && Object::blocked == Moveable::blocked &&
           Object::wall_test == Moveable::wall_test;
}
template <typename Object>
constexpr bool conductor()
{
    return Object::conducts == Conductor::conducts && Object::last_charge == Conductor::last_charge &&
           Object::sends_impulse == Conductor::sends_impulse && Object::charge_left == Conductor::charge_left &&
           Object::charge_ticks == Conductor::charge_ticks && Object::accepts_below == Conductor::accepts_below &&
           Object::charged == Conductor::charged && Object::cause == Conductor::cause &&
           Object::charge_cause == Conductor::charge_cause;
}
template <typename Object>
constexpr bool danger()
{
    return Object::cause == Danger::cause && Object::victim == Danger::victim;
}
template <typename Object>
constexpr bool room_sprite()
{
    return Object::kind == SpriteTag::kind && Object::identifier == SpriteTag::identifier &&
           Object::sprite_layer == LayeredSprite::sprite_layer && Object::layered == LayeredSprite::layered;
}

static_assert((sensor<NullSensor_37>() && sensor<RadiusSensor_28>() && sensor<StarSensor_36>() &&
               sensor<FlipFlopSensor_81>() && sensor<FixedAngleSensor_90>() && sensor<SyncSensor_208>()));
static_assert((driven_part<NullEngine_39, Engine>() && driven_part<Obj8DirectionEngine_29, Engine>() &&
               driven_part<Obj360DegreeEngine_40, Engine>() && driven_part<BackAndFourthEngine_87, Engine>() &&
               driven_part<HopperEngine_102, Engine>()));
static_assert(Obj360DegreeEngine_40::speed == Engine::first_setting &&
              BackAndFourthEngine_87::patrol_angle == Engine::first_setting &&
              HopperEngine_102::jump_speed == Engine::first_setting);
static_assert((driven_part<NullArms_38, Arms>() && driven_part<DoublePlasmaArms_30, Arms>() &&
               driven_part<GhostCannonArms_104, Arms>() && driven_part<MagnetArms_68, Arms>() &&
               driven_part<LaserArms_71, Arms>() && driven_part<ChaosLaserArms_82, Arms>() &&
               driven_part<ElectricArms_88, Arms>() && driven_part<PulseArms_113, Arms>() &&
               driven_part<HeatSeeker_116, Arms>()));
static_assert(GhostCannonArms_104::reload_ticks == Arms::first_setting &&
              LaserArms_71::burst_shots == Arms::first_setting && ChaosLaserArms_82::turn_step == Arms::first_setting &&
              PulseArms_113::reload_ticks == Arms::first_setting && HeatSeeker_116::volley_pairs == Arms::first_setting);
static_assert(RadiusSensor_28::radius == Sensor::first_setting && StarSensor_36::straight_lines == Sensor::first_setting &&
              FlipFlopSensor_81::period == Sensor::first_setting && FixedAngleSensor_90::report_angle == Sensor::first_setting &&
              SyncSensor_208::track == Sensor::first_setting);
static_assert((moveable<PlasmaPulseBullet_33>() && moveable<Obj360DegreeEngine_40>() &&
               moveable<BackAndFourthEngine_87>() && moveable<DropAndShapeShifterBullet_98>() &&
               moveable<HopperEngine_102>() && moveable<GhostBullet_103>() && moveable<HeatSeekerBullet_117>()));
static_assert(conductor<WaterObjects_73>() && conductor<ConductorBlock_99>());
static_assert((danger<PlasmaPulseBullet_33>() && danger<LaserBullet_72>() && danger<WaterObjects_73>() &&
               danger<ElectricBullet_89>() && danger<AttackBlock_91>() && danger<Dropper_97>() &&
               danger<DropAndShapeShifterBullet_98>() && danger<ConductorBlock_99>() && danger<GhostBullet_103>() &&
               danger<HideBlock_114>() && danger<HeatSeekerBullet_117>() && danger<Slime_122>() &&
               danger<InvisibleKillSprite_184>() && danger<DangerSyncBlock_209>()));
static_assert((room_sprite<Orb_70>() && room_sprite<WaterObjects_73>() && room_sprite<SwitchBlock_84>() &&
               room_sprite<SwitchBlockSwitch_86>() && room_sprite<AttackBlock_91>() && room_sprite<ShiftBlock_92>() &&
               room_sprite<Bell_93>() && room_sprite<GreySwitch_94>() && room_sprite<Dropper_97>() &&
               room_sprite<DropAndShapeShifterBullet_98>() && room_sprite<ConductorBlock_99>() &&
               room_sprite<Checkpoint_100>() && room_sprite<TileModifier_101>() && room_sprite<TimeBlock_109>() &&
               room_sprite<TimeBlockSwitch_110>() && room_sprite<TimeBlockCountdown_111>() &&
               room_sprite<HideBlock_114>() && room_sprite<BouncyRing_118>() && room_sprite<Door_119>() &&
               room_sprite<SavePoint_120>() && room_sprite<Slime_122>() && room_sprite<Function_139>() &&
               room_sprite<PlayerInteractionRing_142>() && room_sprite<DancyArea_146>() &&
               room_sprite<BellHitDevice_159>() && room_sprite<ItemLight_168>() && room_sprite<WarpSymbol_174>() &&
               room_sprite<InvisibleKillSprite_184>() && room_sprite<Minimap_193>() &&
               room_sprite<DangerSyncBlock_209>()));
static_assert(Ball_53::speed_x == PlayerBody::speed_x && Ball_53::speed_y == PlayerBody::speed_y);
static_assert(PlasmaPulseBullet_33::layered == LayeredSprite::layered &&
              LaserBullet_72::layered == LayeredSprite::layered && ElectricBullet_89::layered == LayeredSprite::layered &&
              GhostBullet_103::layered == LayeredSprite::layered &&
              HeatSeekerBullet_117::layered == LayeredSprite::layered);

}  // namespace qualifier_values_check
