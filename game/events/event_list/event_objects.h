// The object types that the game frame's script functions and loop bodies find by type, create
// and read, and the small helpers that event code uses on them: selections narrowed by a
// condition, alterable values and strings by letter, new instances and sound requests.
#pragma once

#include <string>
#include <type_traits>

#include "engine/core/frame.h"
#include "engine/objects/frame_object.h"
#include "game/events/event_list/qualifier_values.h"
#include "game/objects/object_types.h"

// The type id of a generated object type.
template <typename Type>
inline constexpr int type_id_of = Type::type_id;

// Alterable values by their letter, for code that treats them as plain indexes. Values with a
// meaning are named in their type's table (Quobb_52::speed_x), or below for the roles that a
// qualifier gives all its members.
enum AlterableValue : int {
    value_A, value_B, value_C, value_D, value_E, value_F, value_G, value_H, value_I, value_J, value_K, value_L,
    value_M, value_N, value_O, value_P, value_Q, value_R, value_S, value_T, value_U, value_V, value_W, value_X,
    value_Y, value_Z
};

// The player's two forms; "the player" is the first instance of these.
inline constexpr int qualifier_player[] = {Quobb_52::type_id, Ball_53::type_id, 0};

// The room sprites: every type that a room's definition places and that scripts address by kind
// and identifier. Items are not among them.
inline constexpr int qualifier_sprites[] = {
    54,  59,  62,  73,  75,  80,  81,  82,  83,  86,  87,  88,  89,  90,  98,  99,  100, 103, 107, 108, 109,
    111, 127, 130, 131, 132, 133, 134, 136, 137, 139, 147, 156, 162, 170, 172, 180, 189, 195, 199, 238, 239, 0};

// The deadly types, in the order the death checks visit them, and the strings they all have.
inline constexpr int qualifier_danger[] = {
    PlasmaPulseBullet_33::type_id, Lava_64::type_id, LaserBullet_72::type_id, WaterObjects_73::type_id,
    RobotKillerBullet_80::type_id, ElectricBullet_89::type_id, AttackBlock_91::type_id, Dropper_97::type_id,
    DropAndShapeShifterBullet_98::type_id, ConductorBlock_99::type_id, GhostBullet_103::type_id,
    HideBlock_114::type_id, HeatSeekerBullet_117::type_id, Slime_122::type_id, InvisibleKillSprite_184::type_id,
    DangerSyncBlock_209::type_id, 0};

// The sound emitters; strings 2 and 3 are their stop triggers, value 8 set to 1 stops them.
inline constexpr int qualifier_sound_emitters[] = {
    SFXEmitter_153::type_id, AmbianceEmitter_154::type_id, MusicEmitter_156::type_id, OneshotSongEmitter_158::type_id,
    BellEmitter_160::type_id, ElectricityEmitter_180::type_id, LaserEmitter_181::type_id, 0};

// The three kinds of robot parts; the parts of one robot share its id (RobotPart::robot_id).
inline constexpr int qualifier_sensors[] = {RadiusSensor_28::type_id, StarSensor_36::type_id, NullSensor_37::type_id,
                                            FlipFlopSensor_81::type_id, FixedAngleSensor_90::type_id,
                                            SyncSensor_208::type_id, 0};
inline constexpr int qualifier_engines[] = {Obj8DirectionEngine_29::type_id, NullEngine_39::type_id,
                                            Obj360DegreeEngine_40::type_id, BackAndFourthEngine_87::type_id,
                                            HopperEngine_102::type_id, 0};
inline constexpr int qualifier_arms[] = {
    DoublePlasmaArms_30::type_id, NullArms_38::type_id, MagnetArms_68::type_id, LaserArms_71::type_id,
    ChaosLaserArms_82::type_id, ElectricArms_88::type_id, GhostCannonArms_104::type_id, PulseArms_113::type_id,
    HeatSeeker_116::type_id, 0};

// The objects that move by sub-pixel velocities through the loop "Moveable", and the values they
// all keep for it.
inline constexpr int qualifier_moveables[] = {
    PlasmaPulseBullet_33::type_id, Obj360DegreeEngine_40::type_id, RobotKillerBullet_80::type_id,
    BackAndFourthEngine_87::type_id, DropAndShapeShifterBullet_98::type_id, HopperEngine_102::type_id,
    GhostBullet_103::type_id,      Fairy_115::type_id,     HeatSeekerBullet_117::type_id,
    Walker_144::type_id,           Firefly_151::type_id,   InteractWalker_182::type_id,
    Popcorn_202::type_id,          DODUDOZUV_213::type_id, LAZA_254::type_id, 0};

// The robots' projectiles.
inline constexpr int qualifier_bullets[] = {PlasmaPulseBullet_33::type_id, LaserBullet_72::type_id,
                                            ElectricBullet_89::type_id, GhostBullet_103::type_id,
                                            HeatSeekerBullet_117::type_id, 0};

// The objects that carry an electric charge to each other.
inline constexpr int qualifier_conductors[] = {WaterObjects_73::type_id, ConductorBlock_99::type_id, 0};

// The animated room types whose animations stand still while an overlay or a dialog is open.
inline constexpr int qualifier_pause[] = {
    PlasmaPulseBullet_33::type_id, Quobb_52::type_id,    GlowSmokeEffect_55::type_id,  Lava_64::type_id,
    MagnetArms_68::type_id,        LaserBullet_72::type_id, WaterObjects_73::type_id,  OneshotEffect_74::type_id,
    RobotKillerBullet_80::type_id, ElectricBullet_89::type_id, Dropper_97::type_id,    ConductorBlock_99::type_id,
    HopperEngine_102::type_id,     GhostBullet_103::type_id, Door_119::type_id,        Slime_122::type_id,
    NPC_143::type_id,              Walker_144::type_id,     ShapeShifter_145::type_id, SimpleAnimation_148::type_id,
    Flyer_149::type_id,            ItemLight_168::type_id,  InteractWalker_182::type_id, Popcorn_202::type_id,
    0};

// The room objects that the sprite layering puts in their place of the drawing order, once, and
// the values they all keep for it.
inline constexpr int qualifier_layered_sprites[] = {
    GlowSmokeEffect_55::type_id, Lava_64::type_id, Orb_70::type_id, WaterObjects_73::type_id,
    OneshotEffect_74::type_id, RobotKillerBullet_80::type_id, SwitchBlock_84::type_id, SwitchBlockSwitch_86::type_id,
    AttackBlock_91::type_id, ShiftBlock_92::type_id, Bell_93::type_id, GreySwitch_94::type_id, Dropper_97::type_id,
    DropAndShapeShifterBullet_98::type_id, ConductorBlock_99::type_id, Checkpoint_100::type_id,
    TileModifier_101::type_id, TimeBlock_109::type_id, TimeBlockSwitch_110::type_id, TimeBlockCountdown_111::type_id,
    HideBlock_114::type_id, Fairy_115::type_id, BouncyRing_118::type_id, Door_119::type_id, SavePoint_120::type_id,
    Slime_122::type_id, Function_139::type_id, PlayerInteractionRing_142::type_id, NPC_143::type_id,
    Walker_144::type_id, ShapeShifter_145::type_id, DancyArea_146::type_id, SimpleAnimation_148::type_id,
    Flyer_149::type_id, Firefly_151::type_id, BellHitDevice_159::type_id, ItemLight_168::type_id,
    TwilightSight_169::type_id, TwilightBlackness_170::type_id, TwilightShine_171::type_id,
    TwilightFlash_172::type_id, TwilightAura_173::type_id, WarpSymbol_174::type_id, TwilightExitGlow_177::type_id,
    InteractWalker_182::type_id, InvisibleKillSprite_184::type_id, Minimap_193::type_id, Popcorn_202::type_id,
    DangerSyncBlock_209::type_id, DODUDOZUV_213::type_id, LAZAMAZK_252::type_id, LAZAKILLSPOT_253::type_id,
    LAZA_254::type_id, 0};

template <typename Type>
SelectionList& type_instances(Frame& frame)
{
    return frame.instances_of(type_id_of<Type>);
}

// The type's first instance; with none the frame prints its fatal line and this gives null.
template <typename Type>
Type* first_instance(Frame& frame)
{
    return static_cast<Type*>(frame.instance_of_type(type_id_of<Type>));
}

// The single player object, or null when there is none or more than one (the body changing).
inline FrameObject* only_player(Frame& frame)
{
    SelectionList players = frame.qualifier_instances(qualifier_player);
    return players.size() == 1 ? players.front() : nullptr;
}

// A new instance added to the frame on the layer.
template <typename Type>
Type* create_instance(Frame& frame, int x, int y, int layer)
{
    static_assert(std::is_constructible_v<Type, int, int>,
                  "a projectile is made by create_projectile, under the room's bounds of projectiles");
    auto* object = new Type(x, y);
    frame.add_created_instance(object, layer);
    return object;
}

// The members that the condition keeps, in order; a new list, so the source may change later.
template <typename Keep>
SelectionList kept(const SelectionList& list, Keep keep)
{
    SelectionList selection;
    for (FrameObject* object : list)
        if (keep(object))
            selection.push_back(object);
    return selection;
}

// An instance of one of the animated types, found through its type's list.
inline Active* as_active(FrameObject* object)
{
    return static_cast<Active*>(object);
}
inline ActivePicture* as_picture(FrameObject* object)
{
    return static_cast<ActivePicture*>(object);
}

// Runs each action over every member in order, one action after the other: each action visits
// every member before the next one starts, as the actions of one event do. The actions take the
// members as Member*, the kind of object that the selection holds.
template <typename Member = FrameObject, typename... Actions>
void for_each_action(const SelectionList& members, Actions... actions)
{
    (
        [&] {
            for (FrameObject* member : members)
                actions(static_cast<Member*>(member));
        }(),
        ...);
}

// Objects of kinds without alterables, and a missing object (null), read the defaults and ignore
// writes.
std::string string_of(const FrameObject* object, int index);
double value_of(const FrameObject* object, int index);
void set_string(FrameObject* object, int index, const std::string& text);
void set_value(FrameObject* object, int index, double value);
void set_value_of_all(const SelectionList& list, int index, double value);

void destroy_all(const SelectionList& list);

// The members whose alterable string equals the text, byte for byte.
SelectionList with_string(const SelectionList& list, int index, const std::string& text);

// Asks the sound events to play the sound group once: a new sound emitter at (0, 0) on the layer.
void request_sound(Frame& frame, const std::string& sound, int layer);
// Asks the sound events to play the sound group until its emitter is asked to stop: a tracked
// emitter that repeats its sound.
FrameObject* request_looping_sound(Frame& frame, const std::string& sound, int layer);
