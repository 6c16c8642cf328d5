// The kind events of "Create Sprite", in the order the loop body runs them. Each is independent:
// one kind may match several events ("Water" in high quality makes two objects), and numbers
// that no event of a kind accepts make nothing.
#include "game/events/event_list/globals.h"
#include "game/events/sprites/sprite_factory.h"

namespace {

// Lets the overlay row of "Water" through. The "Water" row after it has no condition, so with the
// global at 1 a water sprite gets the overlay first and then the ordinary object, and at 0 only
// the ordinary one. Frame1 sets the global to 1 when the "Graphics" setting reads "High Quality".
bool high_quality(const RoomSprite& sprite)
{
    return sprite.frame.global_values->get(GlobalValue::high_quality_graphics) >= 1;
}
// An exact match, shared by "Tile Modifier" and "Warp Symbol". The warp symbol has no other row,
// so its number 1 makes nothing.
bool number_0(const RoomSprite& sprite) { return sprite.number == 0; }
bool number_1(const RoomSprite& sprite) { return sprite.number == 1; }
// Last of the three "Tile Modifier" cases: numbers 0, 1 and 2 each pick a settings function of
// their own for the same class, and number 3 finds no row.
bool number_2(const RoomSprite& sprite) { return sprite.number == 2; }
// Splits "Function" together with trigger_function, so that a whole number meets exactly one of
// the two rows: 3 only gets its direction, while 4 also gets the "Trigger" mode and an interaction
// ring. Move both bounds together, or a number between them would make two objects or none.
bool plain_function(const RoomSprite& sprite) { return sprite.number <= 3; }
bool trigger_function(const RoomSprite& sprite) { return sprite.number >= 4; }

// Cell centre, top-left corner, the corner shared with the next cell down and right, and the
// middle of the cell's lower edge.
constexpr double centre = 16, corner = 0, far_corner = 32, lower_edge = 32;

// A null condition accepts every number of the kind, and a null settings function leaves the
// object as created. Settings that take an Active are wrapped in animated; item_settings takes a
// plain FrameObject and stands bare. Positions count from the cell's top-left corner, so
// far_corner puts a block's position where four cells meet. The bell's 16 and 4 are repeated in
// bell_settings for its striker: change one place without the other and the two come apart. Red
// and blue switches share one class and differ only in their settings.
const SpriteKindEvent kind_events[] = {
    {"Minimap", nullptr, create_sprite<Minimap_193>, 2, centre, centre, 0, animated<minimap_settings>},
    {"Bouncy Ring", nullptr, create_sprite<BouncyRing_118>, 2, centre, centre, 0, nullptr},
    {"Invisible Kill Sprite", nullptr, create_sprite<InvisibleKillSprite_184>, 2, centre, centre, 0,
     animated<direction_from_number>},
    {"Lava", nullptr, create_sprite<Lava_64>, 2, corner, corner, 0, animated<lava_settings>},
    {"Danger Sync Block", nullptr, create_sprite<DangerSyncBlock_209>, 2, centre, centre, 0,
     animated<direction_from_number>},
    {"Slime", nullptr, create_sprite<Slime_122>, 2, corner, corner, 0, animated<slime_settings>},
    {"Orb", nullptr, create_sprite<Orb_70>, 2, centre, centre, 0, animated<direction_from_number>},
    {"Water", high_quality, create_sprite<WaterObjects_73>, 2, centre, centre, 0, animated<water_overlay_settings>},
    {"Water", nullptr, create_sprite<WaterObjects_73>, 2, centre, centre, 0, animated<water_settings>},
    {"Splash", nullptr, create_sprite<WaterObjects_73>, 2, centre, 26, 16, animated<splash_settings>},
    {"DODU DOZUV", nullptr, create_sprite<DODUDOZUV_213>, 2, centre, centre, 0, animated<dodu_dozuv_settings>},
    {"Tile Modifier", number_0, create_sprite<TileModifier_101>, 2, centre, centre, 0,
     animated<marked_secret_passage_settings>},
    {"Tile Modifier", number_1, create_sprite<TileModifier_101>, 2, centre, centre, 0, animated<remove_tile_settings>},
    {"Tile Modifier", number_2, create_sprite<TileModifier_101>, 2, centre, centre, 0,
     animated<secret_passage_settings>},
    {"Dancy Area", nullptr, create_sprite<DancyArea_146>, 2, corner, corner, 0, nullptr},
    {"Switch Block", nullptr, create_sprite<SwitchBlock_84>, 2, centre, centre, 0, animated<switch_block_settings>},
    {"Red Switch", nullptr, create_sprite<SwitchBlockSwitch_86>, 2, centre, centre, 0, animated<red_switch_settings>},
    {"Blue Switch", nullptr, create_sprite<SwitchBlockSwitch_86>, 2, centre, centre, 0, animated<blue_switch_settings>},
    {"Time Block", nullptr, create_sprite<TimeBlock_109>, 2, centre, centre, 0, animated<time_block_settings>},
    {"Green Switch", nullptr, create_sprite<TimeBlockSwitch_110>, 2, centre, centre, 0, animated<turn_by_number>},
    {"Green Switch Countdown", nullptr, create_sprite<TimeBlockCountdown_111>, 2, centre, centre, 0,
     animated<countdown_settings>},
    {"Attack Block", nullptr, create_sprite<AttackBlock_91>, 2, far_corner, far_corner, 0,
     animated<attack_block_settings>},
    {"Shift Block", nullptr, create_sprite<ShiftBlock_92>, 2, far_corner, far_corner, 0, animated<turn_by_number>},
    {"Hide Block", nullptr, create_sprite<HideBlock_114>, 2, far_corner, far_corner, 0, animated<hide_block_settings>},
    {"Grey Switch", nullptr, create_sprite<GreySwitch_94>, 2, centre, centre, 0, animated<grey_switch_settings>},
    {"Bell", nullptr, create_sprite<Bell_93>, 2, centre, 4, 0, animated<bell_settings>},
    {"Door", nullptr, create_sprite<Door_119>, 2, centre, centre, 0, animated<direction_from_number>},
    {"Item", nullptr, create_sprite<ItemSprite_129>, 2, centre, centre, 0, item_settings},
    {"Function", plain_function, create_sprite<Function_139>, 2, centre, centre, 0, animated<direction_from_number>},
    {"Function", trigger_function, create_sprite<Function_139>, 2, centre, centre, 0,
     animated<trigger_function_settings>},
    {"Warp Symbol", number_0, create_sprite<WarpSymbol_174>, 0, centre, centre, 0, animated<warp_symbol_settings>},
    {"Dropper", nullptr, create_sprite<Dropper_97>, 2, centre, centre, 0, animated<dropper_settings>},
    {"Conductor Block", nullptr, create_sprite<ConductorBlock_99>, 2, centre, centre, 0, nullptr},
    {"Checkpoint", nullptr, create_sprite<Checkpoint_100>, 2, centre, centre, 0, animated<checkpoint_settings>},
    {"Save Point", nullptr, create_sprite<SavePoint_120>, 2, centre, lower_edge, 0, animated<save_point_settings>},
    {"NPC", nullptr, create_sprite<NPC_143>, 2, centre, centre, 0, animated<npc_settings>},
    {"Simple Animation", nullptr, create_sprite<SimpleAnimation_148>, 2, centre, centre, 0,
     animated<simple_animation_settings>},
    {"Shape Shifter", nullptr, create_sprite<ShapeShifter_145>, 2, centre, lower_edge, 0,
     animated<shape_shifter_settings>},
    {"Walker", nullptr, create_sprite<Walker_144>, 2, centre, lower_edge, 0, animated<walker_settings>},
    {"Interact Walker", nullptr, create_sprite<InteractWalker_182>, 0, centre, lower_edge, 0,
     animated<interact_walker_settings>},
    {"Flyer", nullptr, create_sprite<Flyer_149>, 2, centre, lower_edge, 0, animated<flyer_settings>},
    {"Popcorn", nullptr, create_sprite<Popcorn_202>, 2, centre, lower_edge, 0, animated<popcorn_settings>},
    {"Firefly", nullptr, create_sprite<Firefly_151>, 2, centre, centre, 0, animated<firefly_settings>},
};

}  // namespace

// Gives the table to callers outside this file, whose other names are local to it. The array lives
// as long as the program, so the span may be kept.
std::span<const SpriteKindEvent> sprite_kind_events()
{
    // The span takes its length from the array, so a new row needs no count changed here.
    return kind_events;
}
