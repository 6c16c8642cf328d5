// Every kind of room sprite: the objects it makes, where and on which layer, and what it sets.
// Positions in the table are on the room grid (32 pixels a cell); the room's contents step then
// adds the grid's origin on the screen.
#include <gmock/gmock.h>

#include <functional>

#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/sprites/sprite_factory_fixture.h"

namespace {

using Objects = std::vector<FrameObject*>;

struct Made {
    int type_id, x, y, layer;  // a position of (0, 0) is left to the case's own check
};

// Declared ahead because KindCase takes a SpriteKinds& while the class below returns a vector of
// KindCase.
class SpriteKinds;

// One row of the table: keys is the text of the single entry its room loads, and made lists the
// expected objects in the order they are made. An empty made means the factory must make nothing.
struct KindCase {
    std::string keys;
    std::vector<Made> made;
    std::function<void(const Objects&)> check;     // on the made objects; may be empty
    std::function<void(SpriteKinds&)> before = {};  // state the kind reads
};

// The cast is unchecked, so pass only objects that are known to be Active.
Active& active(FrameObject* object)
{
    return static_cast<Active&>(*object);
}
double reference(FrameObject* object)
{
    return make_instance_ref(object).to_number();
}
// For kinds whose turn is not fixed by their number. The comparison is exact and expects an angle
// already brought into the range from 0 up to 360.
bool quarter_turn(double angle)
{
    return angle == 0 || angle == 90 || angle == 180 || angle == 270;
}
// Looks at the first object only, so made must not be empty; the size check that runs before each
// case's own check sees to that.
void expect_direction(const Objects& made, int direction)
{
    EXPECT_EQ(made[0]->direction, direction);
}

class SpriteKinds : public SpriteFactoryTest {
protected:
    // A member, so that the lambdas in the table may reach the protected helpers through a
    // SpriteKinds&.
    static std::vector<KindCase> kind_cases();

    // Writes to the save slot, where the switch colour and a room's quest state are kept. The
    // value may have a fraction: 1.7 as the quest value still makes the grey switch show frame 1.
    void save_number(const std::string& key, double value)
    {
        ini(Savedata_85::type_id).write_number("General", key, value);
    }
    // The key of the room being loaded, "x,y".
    std::string room_key()
    {
        // The casts matter: std::to_string on a double writes six decimals, which would give a key
        // part such as 3.000000 instead of 3.
        return std::to_string(static_cast<int>(game->values().get(GlobalValue::room_x))) + "," +
               std::to_string(static_cast<int>(game->values().get(GlobalValue::room_y)));
    }
    // Sets both values from which the green switch countdown takes its frame, on the object that
    // holds them. That object must already exist when this runs.
    void countdown(double count, double length)
    {
        FrameObject& holder = first(CrossRoomConstantsAndVariablesResettedOnDeath_112::type_id);
        set_value(&holder, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, count);
        set_value(&holder, CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_length, length);
    }
    // Adds one creature setting. A creature is looked up in two steps: the sprite number is a key
    // in the kind's group and gives a name, and that name is the group with the settings.
    void creatures(const std::string& group, const std::string& key, const std::string& value)
    {
        ini(CreaturesIni_18::type_id).write_string(group, key, value);
    }
};

const int L = 2;  // the sprites' layer
// The layers where the end of the load's tick puts the kinds by their sprite layer: L for most,
// F, the front sprite layer's, for the kinds drawn in front.
const int F = 7;

std::vector<KindCase> SpriteKinds::kind_cases()
{
    // X and Y count as 0 where a row leaves them out. Many kinds stand at their cell's centre, 32
    // * key + 16, so X=1 and Y=2 give 48 and 80; others stand at its corner, as lava does with 32
    // and 64, or at an offset of their own.
    return {
        {"Sprite=Minimap 2\nX=1\nY=2", {{Minimap_193::type_id, 48, 80, F}},
         [](const Objects& m) {
             EXPECT_EQ(value_of(m[0], Minimap_193::slot), 2);
             EXPECT_EQ(value_of(m[0], Minimap_193::min_column), 47);
         }},
        {"Sprite=Bouncy Ring 0\nX=3\nY=1", {{BouncyRing_118::type_id, 112, 48, L}}, nullptr},
        {"Sprite=Invisible Kill Sprite 1", {{InvisibleKillSprite_184::type_id, 16, 16, L}},
         [](const Objects& m) { expect_direction(m, 2); }},
        {"Sprite=Lava 0\nX=1\nY=2", {{Lava_64::type_id, 32, 64, L}},
         [](const Objects& m) {
             // The direction is the number plus one, cut to a whole number and wrapped at 32. The
             // rows below show it: 6 gives 7, 1.7 gives 2, and -2 gives -1, which wraps to 31.
             expect_direction(m, 1);
             EXPECT_THAT(active(m[0]).forced_speed, testing::AllOf(testing::Ge(80), testing::Le(100)));
             // A forced_frame of -1 leaves the animation free to run; frame_index is then only the
             // place where it starts.
             EXPECT_EQ(active(m[0]).forced_frame, -1);
             EXPECT_LT(active(m[0]).frame_index, 96);
         }},
        {"Sprite=Lava 6", {{Lava_64::type_id, 0, 0, L}}, [](const Objects& m) { expect_direction(m, 7); }},
        {"Sprite=Lava -2", {{Lava_64::type_id, 0, 0, L}}, [](const Objects& m) { expect_direction(m, 31); }},
        {"Sprite=Lava 1.7", {{Lava_64::type_id, 0, 0, L}}, [](const Objects& m) { expect_direction(m, 2); }},
        {"Sprite=Danger Sync Block 2", {{DangerSyncBlock_209::type_id, 16, 16, L}},
         [](const Objects& m) {
             expect_direction(m, 3);
             EXPECT_EQ(string_of(m[0], DangerSyncBlock_209::cause), "Lava");
         }},
        {"Sprite=Slime 0", {{Slime_122::type_id, 0, 0, L}},
         [](const Objects& m) {
             EXPECT_THAT(active(m[0]).forced_speed, testing::AllOf(testing::Ge(45), testing::Le(55)));
         }},
        {"Sprite=Orb 0", {{Orb_70::type_id, 16, 16, F}}, [](const Objects& m) { expect_direction(m, 1); }},
        // High quality: the overlay first, then the visible water, in one cell.
        {"Sprite=Water 0\nX=1\nY=1", {{WaterObjects_73::type_id, 48, 48, L}, {WaterObjects_73::type_id, 48, 48, L}},
         [](const Objects& m) {
             // Both objects have the same type and place, so only their order and settings tell
             // them apart. The overlay, m[0], does not conduct and has no forced speed; the
             // visible water, m[1], has both.
             EXPECT_EQ(active(m[0]).animation, 13);
             EXPECT_EQ(m[0]->shader, &offset_shader);
             EXPECT_EQ(m[0]->get_shader_parameter("width"), 3.0);
             EXPECT_EQ(value_of(m[0], WaterObjects_73::conducts), 0);
             EXPECT_EQ(active(m[0]).forced_speed, -1);
             EXPECT_EQ(active(m[1]).animation, 12);
             EXPECT_EQ(m[1]->shader, &additive_shader);
             EXPECT_EQ(value_of(m[1], WaterObjects_73::conducts), 1);
             EXPECT_THAT(active(m[1]).forced_speed, testing::AllOf(testing::Ge(80), testing::Le(100)));
             // Water takes its number as the direction without adding one: 0 here, and 2 in the
             // row below.
             expect_direction(m, 0);
         }},
        {"Sprite=Water 2", {{WaterObjects_73::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).animation, 12); expect_direction(m, 2); },
         [](SpriteKinds& t) { t.frame().global_values->set(GlobalValue::high_quality_graphics, 0); }},
        {"Sprite=Splash 1", {{WaterObjects_73::type_id, 16, 42, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).animation, 14); EXPECT_EQ(m[0]->shader, &additive_shader); }},
        {"Sprite=DODU DOZUV 5\nX=2\nY=2",
         {{DODUDOZUV_213::type_id, 80, 80, F}, {LAZAMAZK_252::type_id, 80, 80, F}, {LAZAKILLSPOT_253::type_id, 0, 0, F}},
         [](const Objects& m) {
             // The creature comes first, and both companions hold a reference to it. The last
             // companion has no fixed place in its cell: it stands on the creature's action point,
             // so its row says (0, 0) and the check compares it with that point.
             Active& creature = active(m[0]);
             EXPECT_EQ(creature.shader, &additive_shader);
             EXPECT_EQ(value_of(m[1], LAZAMAZK_252::creature), reference(m[0]));
             EXPECT_EQ(value_of(m[2], LAZAKILLSPOT_253::creature), reference(m[0]));
             EXPECT_EQ(active(m[1]).get_angle(), creature.get_angle());
             EXPECT_EQ(m[2]->x, creature.action_x());
             EXPECT_EQ(m[2]->y, creature.action_y());
         }},
        {"Sprite=Tile Modifier 0", {{TileModifier_101::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], TileModifier_101::mode), "Marked Secret Passage"); }},
        {"Sprite=Tile Modifier 1", {{TileModifier_101::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], TileModifier_101::mode), "Remove Tile"); }},
        {"Sprite=Tile Modifier 2", {{TileModifier_101::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], TileModifier_101::mode), "Secret Passage"); }},
        {"Sprite=Tile Modifier 3", {}, nullptr},
        {"Sprite=Dancy Area 0\nX=2\nY=3", {{DancyArea_146::type_id, 64, 96, L}}, nullptr},
        {"Sprite=Switch Block 1", {{SwitchBlock_84::type_id, 16, 16, L}},
         [](const Objects& m) { expect_direction(m, 2); EXPECT_TRUE(quarter_turn(active(m[0]).get_angle())); }},
        // The switch colour in effect is kept in the save slot.
        {"Sprite=Red Switch 1\nX=4\nY=5", {{SwitchBlockSwitch_86::type_id, 144, 176, L}},
         [](const Objects& m) {
             // column and row keep the cell from the keys, 4 and 5, while the object itself stands
             // at 4 * 32 + 16 = 144 and 5 * 32 + 16 = 176.
             EXPECT_EQ(value_of(m[0], SwitchBlockSwitch_86::column), 4);
             EXPECT_EQ(value_of(m[0], SwitchBlockSwitch_86::row), 5);
             // One quarter turn for each unit of the number, here 1 * 90; the green switch below
             // has -1, and its -90 degrees wrap to 270. The direction follows the colour instead,
             // 1 for red and 2 for blue.
             EXPECT_EQ(active(m[0]).get_angle(), 90);
             expect_direction(m, 1);
             // The saved status is 0 in this room, under which red shows frame 1 and blue frame 0.
             // The two rows that save a 2 expect the reverse.
             EXPECT_EQ(active(m[0]).current_frame_index(), 1);
         }},
        {"Sprite=Blue Switch 0", {{SwitchBlockSwitch_86::type_id, 16, 16, L}},
         [](const Objects& m) { expect_direction(m, 2); EXPECT_EQ(active(m[0]).current_frame_index(), 0); }},
        {"Sprite=Red Switch 0", {{SwitchBlockSwitch_86::type_id, 16, 16, L}},
         [](const Objects& m) {
             EXPECT_EQ(active(m[0]).forced_frame, -1);
             EXPECT_EQ(active(m[0]).current_frame_index(), 0);
         },
         [](SpriteKinds& t) { t.save_number("Switch Block Status", 2); }},
        {"Sprite=Blue Switch 0", {{SwitchBlockSwitch_86::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).forced_frame, 1); },
         [](SpriteKinds& t) { t.save_number("Switch Block Status", 2); }},
        {"Sprite=Time Block 1", {{TimeBlock_109::type_id, 16, 16, L}},
         [](const Objects& m) {
             EXPECT_EQ(value_of(m[0], TimeBlock_109::solid_state), 1);
             EXPECT_TRUE(quarter_turn(active(m[0]).get_angle()));
         }},
        {"Sprite=Green Switch -1", {{TimeBlockSwitch_110::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).get_angle(), 270); }},
        {"Sprite=Green Switch Countdown 0", {{TimeBlockCountdown_111::type_id, 16, 16, F}},
         [](const Objects& m) {
             // Half of the time, 5 of 10, gives frame 4, and the whole, 10 of 10, gives frame 7. A
             // length of 0 is covered too: the rows below expect frame 0 for a count of 0 and
             // frame 7 for a count of 1.
             EXPECT_EQ(active(m[0]).forced_frame, 4);
             EXPECT_EQ(value_of(m[0], TimeBlockCountdown_111::shown_frame), 4);
         },
         [](SpriteKinds& t) { t.countdown(5, 10); }},
        {"Sprite=Green Switch Countdown 0", {{TimeBlockCountdown_111::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(value_of(m[0], TimeBlockCountdown_111::shown_frame), 7); },
         [](SpriteKinds& t) { t.countdown(10, 10); }},
        {"Sprite=Green Switch Countdown 0", {{TimeBlockCountdown_111::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(value_of(m[0], TimeBlockCountdown_111::shown_frame), 0); },
         [](SpriteKinds& t) { t.countdown(0, 0); }},
        {"Sprite=Green Switch Countdown 0", {{TimeBlockCountdown_111::type_id, 16, 16, F}},
         [](const Objects& m) { EXPECT_EQ(value_of(m[0], TimeBlockCountdown_111::shown_frame), 7); },
         [](SpriteKinds& t) { t.countdown(1, 0); }},
        {"Sprite=Attack Block 5\nX=2\nY=3", {{AttackBlock_91::type_id, 96, 128, L}},
         [](const Objects& m) {
             // Number 5 means 5 * 90 = 450 degrees. The object's angle wraps to 90, but facing
             // keeps the full 450, so code that reads facing has to expect values past 360.
             EXPECT_EQ(active(m[0]).get_angle(), 90);
             EXPECT_EQ(value_of(m[0], AttackBlock_91::facing), 450);
         }},
        // Turned by 270 degrees, it ends a pixel left of its cell's corner: pasting its obstacle
        // shape, it steps down and back by 64 cos 270 = -1.2e-14 pixels, trunc(1 - 1.2e-14) = 0.
        {"Sprite=Shift Block 3", {{ShiftBlock_92::type_id, 31, 32, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).get_angle(), 270); }},
        {"Sprite=Hide Block 1", {{HideBlock_114::type_id, 32, 32, L}},
         [](const Objects& m) {
             EXPECT_EQ(value_of(m[0], HideBlock_114::mode), 1);
             // The factory leaves it unturned; the contents step then turns every hide block.
             EXPECT_TRUE(quarter_turn(active(m[0]).get_angle()));
         }},
        // Every grey switch of the room shows whether the room's quest is done.
        {"Sprite=Grey Switch 1", {{GreySwitch_94::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).get_angle(), 90); EXPECT_EQ(active(m[0]).forced_frame, 0); }},
        {"Sprite=Grey Switch 0", {{GreySwitch_94::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).forced_frame, 1); },
         [](SpriteKinds& t) { t.save_number(t.room_key() + " Quest Completed", 1.7); }},
        {"Sprite=Bell 5\nX=1\nY=2", {{Bell_93::type_id, 48, 68, L}, {BellHitDevice_159::type_id, 48, 68, L}},
         [](const Objects& m) {
             // The number turns only the hit device, in steps of 45 degrees: 5 * 45 = 225. The
             // bell keeps angle 0, and both stand 4 pixels below the cell's top edge, 2 * 32 + 4 =
             // 68.
             EXPECT_EQ(active(m[0]).animation, 12);
             EXPECT_EQ(active(m[0]).get_angle(), 0);
             EXPECT_EQ(active(m[1]).animation, 12);
             EXPECT_EQ(active(m[1]).get_angle(), 225);
         }},
        {"Sprite=Door 2", {{Door_119::type_id, 16, 16, L}}, [](const Objects& m) { expect_direction(m, 3); }},
        {"Sprite=Item 0\nX=1\nY=2\nIdentifier=Acorn",
         {{ItemSprite_129::type_id, 48, 80, L}, {ItemLight_168::type_id, 48, 96, L}},
         [](const Objects& m) {
             // The light stands 16 pixels below the item, 96 against 80, and carries both a
             // reference to it and the entry's identifier.
             EXPECT_EQ(string_of(m[0], ItemSprite_129::identifier), "Acorn");
             EXPECT_EQ(string_of(m[0], 9), "");
             EXPECT_EQ(value_of(m[1], ItemLight_168::item), reference(m[0]));
             EXPECT_EQ(string_of(m[1], ItemLight_168::identifier), "Acorn");
         }},
        {"Sprite=Function 3", {{Function_139::type_id, 16, 16, F}},
         [](const Objects& m) { expect_direction(m, 4); EXPECT_EQ(string_of(m[0], Function_139::mode), "Enter"); }},
        {"Sprite=Function 3.5", {}, nullptr},
        {"Sprite=Function 4\nX=1", {{Function_139::type_id, 48, 16, F}, {PlayerInteractionRing_142::type_id, 48, 16, F}},
         [](const Objects& m) {
             // Function numbers have to match exactly: 3 is "Enter", 4 is "Trigger", and 3.5 makes
             // nothing, where lava would cut the fraction off. Unlike 3, the trigger brings an
             // interaction ring that refers back to it.
             expect_direction(m, 5);
             EXPECT_EQ(string_of(m[0], Function_139::mode), "Trigger");
             EXPECT_EQ(string_of(m[1], PlayerInteractionRing_142::kind), "Function");
             EXPECT_EQ(value_of(m[1], PlayerInteractionRing_142::owner), reference(m[0]));
             EXPECT_EQ(m[1]->blend_color.inverted_alpha(), 255);
         }},
        {"Sprite=Warp Symbol 0", {{WarpSymbol_174::type_id, 16, 16, F}},
         [](const Objects& m) {
             EXPECT_THAT(active(m[0]).forced_frame, testing::AllOf(testing::Ge(0), testing::Le(17)));
             EXPECT_EQ(m[0]->shader, &additive_shader);
         }},
        {"Sprite=Warp Symbol 1", {}, nullptr},
        {"Sprite=Dropper 0", {{Dropper_97::type_id, 16, 16, L}},
         [](const Objects& m) {
             EXPECT_EQ(active(m[0]).animation, 12);
             expect_direction(m, 0);
             // The number picks the cause: 0 gives "Lava" and 6 gives "Dropper", while -3 leaves
             // the text empty and the dropper is still made.
             EXPECT_EQ(string_of(m[0], Dropper_97::cause), "Lava");
             EXPECT_EQ(active(m[0]).forced_frame, -1);
             EXPECT_THAT(active(m[0]).frame_index, testing::AllOf(testing::Ge(0), testing::Le(77)));
             EXPECT_THAT(active(m[0]).forced_speed, testing::AllOf(testing::Ge(50), testing::Le(69)));
         }},
        {"Sprite=Dropper 6", {{Dropper_97::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], Dropper_97::cause), "Dropper"); }},
        {"Sprite=Dropper -3", {{Dropper_97::type_id, 16, 16, L}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], Dropper_97::cause), ""); }},
        {"Sprite=Conductor Block 0\nX=2\nY=3", {{ConductorBlock_99::type_id, 80, 112, L}}, nullptr},
        {"Sprite=Checkpoint 2\nX=1\nY=2", {{Checkpoint_100::type_id, 48, 80, F}},
         [](const Objects& m) {
             EXPECT_EQ(value_of(m[0], Checkpoint_100::column), 1);
             EXPECT_EQ(value_of(m[0], Checkpoint_100::row), 2);
             expect_direction(m, 3);
         }},
        {"Sprite=Save Point 0\nX=1\nY=2", {{SavePoint_120::type_id, 48, 96, L}, {PlayerInteractionRing_142::type_id, 0, 0, F}},
         [](const Objects& m) {
             // The save point stands 32 pixels below its cell's top edge, 2 * 32 + 32 = 96. The
             // ring stands on its action point, which is why the row leaves the ring's place at
             // (0, 0).
             EXPECT_EQ(value_of(m[0], SavePoint_120::column), 1);
             EXPECT_EQ(value_of(m[0], SavePoint_120::row), 2);
             EXPECT_EQ(m[1]->x, active(m[0]).action_x());
             EXPECT_EQ(m[1]->y, active(m[0]).action_y());
             // Functions and save points use the same ring type; kind says which of them this ring
             // serves, and owner refers to the object itself.
             EXPECT_EQ(string_of(m[1], PlayerInteractionRing_142::kind), "Save Point");
             EXPECT_EQ(value_of(m[1], PlayerInteractionRing_142::owner), reference(m[0]));
         }},
        {"Sprite=NPC 0", {{NPC_143::type_id, 16, 16, L}},
         [](const Objects& m) {
             EXPECT_EQ(active(m[0]).animation, 12);
             EXPECT_EQ(active(m[0]).forced_frame, -1);
             EXPECT_EQ(active(m[0]).frame_index, 150);
         }},
        // Animation 19: the contents step then lifts it 17 pixels and forces one of three frames.
        {"Sprite=Simple Animation 7", {{SimpleAnimation_148::type_id, 16, 16 - 17, L}},
         [](const Objects& m) {
             // The number is added to 12: 12 + 7 = 19. In the same way the shape shifter below,
             // with number 1, gets animation 13.
             EXPECT_EQ(active(m[0]).animation, 19);
             EXPECT_THAT(active(m[0]).forced_frame, testing::AnyOf(0, 10, 20));
             EXPECT_THAT(active(m[0]).frame_index, testing::AllOf(testing::Ge(0), testing::Le(151)));
         }},
        {"Sprite=Shape Shifter 1\nX=1\nY=1", {{ShapeShifter_145::type_id, 48, 64, L}},
         [](const Objects& m) {
             Active& shifter = active(m[0]);
             EXPECT_EQ(shifter.animation, 13);
             EXPECT_EQ(shifter.x_scale, 1.0);
             EXPECT_EQ(shifter.forced_frame, 1);
             const std::vector<double> expected{0, 0, 0, 1, 1, 0, -1, 200, -1, 150, 0, -1};
             // value_A has to be 0 and the twelve constants consecutive, since v serves both as
             // the object's value index and as the position in expected. Index 7, for example, is
             // value H with 200.
             for (int v = value_A; v <= value_L; ++v)
                 EXPECT_EQ(value_of(m[0], v), expected[v]) << "value " << char('A' + v);
         }},
        {"Sprite=Walker 0", {{Walker_144::type_id, 16, 32, L}},
         [](const Objects& m) {
             // Number 0 leads to the settings group "Beetle". Number 9 in the next row has no
             // group, yet the walker is still made, with an empty text.
             EXPECT_EQ(active(m[0]).animation, 12);
             EXPECT_EQ(string_of(m[0], Walker_144::settings_group), "Beetle");
         }},
        {"Sprite=Walker 9", {{Walker_144::type_id, 16, 32, L}},
         [](const Objects& m) { EXPECT_EQ(string_of(m[0], Walker_144::settings_group), ""); }},
        {"Sprite=Interact Walker 1", {{InteractWalker_182::type_id, 16, 32, L}},
         [](const Objects& m) {
             // The number 1 leads to "Talker" and from there to the settings that this row's last
             // lambda writes. They have to be in place before the factory runs, as the walker
             // takes them when it is made.
             EXPECT_EQ(string_of(m[0], InteractWalker_182::settings_group), "Talker");
             EXPECT_EQ(value_of(m[0], InteractWalker_182::fall_limit), 65535);
             // A range of one number draws between it and 0.
             EXPECT_THAT(value_of(m[0], InteractWalker_182::walk_speed), testing::AnyOf(0, 1, 2, 3));
             EXPECT_EQ(active(m[0]).x_scale, 1.0);
             // "5,x" is split at the comma: 5 is the minimum, and x, which holds no number, gives
             // a maximum of 0.
             EXPECT_EQ(value_of(m[0], InteractWalker_182::turn_interval_min), 5);
             EXPECT_EQ(value_of(m[0], InteractWalker_182::turn_interval_max), 0);
             EXPECT_THAT(value_of(m[0], InteractWalker_182::idle_facing), testing::AnyOf(0, 1));
         },
         [](SpriteKinds& t) {
             t.creatures("Interact Walkers", "1", "Talker");
             t.creatures("Talker", "Walk Speed", "3");
             t.creatures("Talker", "Direction Change Interval", "5,x");
         }},
        {"Sprite=Flyer 0", {{Flyer_149::type_id, 16, 32, L}},
         [](const Objects& m) {
             EXPECT_EQ(active(m[0]).animation, 12);
             EXPECT_EQ(active(m[0]).forced_frame, -1);
             EXPECT_EQ(value_of(m[0], Flyer_149::trigger_distance), -1);
         }},
        {"Sprite=Popcorn 0", {{Popcorn_202::type_id, 16, 32, L}},
         [](const Objects& m) {
             Active& popcorn = active(m[0]);
             // The scale lies between the minimum of 0.5 written below and 1. Both axes get the
             // same value, so the picture keeps its proportions.
             EXPECT_GE(popcorn.x_scale, 0.5);
             EXPECT_LE(popcorn.x_scale, 1.0);
             EXPECT_EQ(popcorn.y_scale, popcorn.x_scale);
             EXPECT_EQ(value_of(m[0], Popcorn_202::interval_min), 5);
             EXPECT_EQ(value_of(m[0], Popcorn_202::interval_max), 7);
             // The first wait may be shorter than the interval: from 0 to 6, although the interval
             // itself is 5 to 7.
             EXPECT_THAT(value_of(m[0], Popcorn_202::jump_timer), testing::AllOf(testing::Ge(0), testing::Le(6)));
             EXPECT_THAT(value_of(m[0], Popcorn_202::facing), testing::AnyOf(-1, 1));
             EXPECT_EQ(value_of(m[0], Popcorn_202::fall_limit), 65535);
             EXPECT_EQ(popcorn.forced_frame, -1);
             EXPECT_EQ(popcorn.frame_index, static_cast<int>(popcorn.get_direction_data()->frames.size()) - 1);
         },
         [](SpriteKinds& t) {
             t.creatures("Popcorn", "0", "Pop");
             t.creatures("Pop", "Jump Interval", "5,7");
             t.creatures("Pop", "Minimum Scale", "0.5");
         }},
        {"Sprite=Firefly 3\nX=1\nY=1", {{Firefly_151::type_id, 48, 48, L}},
         [](const Objects& m) { EXPECT_EQ(active(m[0]).animation, 12); EXPECT_EQ(m[0]->shader, &additive_shader); }},
    };
}

// The cases share one game, a room each: each room's load runs the factory on its one entry, and
// the case looks only at what that load made.
TEST_F(SpriteKinds, EachKindMakesItsObjectsWithTheirSettings)
{
    // Kept in a local because the lambdas below hold it by reference. The lists are built in the
    // same order, one for each case, so a room index is also a case index.
    const std::vector<KindCase> kinds = kind_cases();
    std::vector<std::string> lists;
    for (const KindCase& kind : kinds)
        lists.push_back(entry(kind.keys));
    // The game is shared, so a switch status or countdown left by an earlier case has to go back
    // to 0 first; only then may the case set up its own state. The other order would wipe what the
    // case just wrote.
    const auto prepare = [this, &kinds](std::size_t room) {
        save_number("Switch Block Status", 0);
        countdown(0, 0);
        if (kinds[room].before)
            kinds[room].before(*this);
    };
    make_sprites_room_by_room(lists, [this, &kinds](std::size_t room, const Objects& made) {
        const KindCase& kind = kinds[room];
        SCOPED_TRACE(kind.keys);
        // Fatal, since the loop and the case's check index into made. It leaves only this lambda,
        // not the whole test.
        ASSERT_EQ(made.size(), kind.made.size());
        for (std::size_t i = 0; i < made.size(); ++i) {
            SCOPED_TRACE("object " + std::to_string(i));
            EXPECT_EQ(made[i]->type_id, kind.made[i].type_id);
            // Skipped only if both numbers are 0; a place such as (0, 32) would still be compared.
            if (kind.made[i].x || kind.made[i].y) {
                EXPECT_EQ(made[i]->x, tile_grid_x + kind.made[i].x);
                EXPECT_EQ(made[i]->y, tile_grid_y + kind.made[i].y);
            }
            EXPECT_EQ(made[i]->layer_index, kind.made[i].layer);
        }
        // Rows pass nullptr where they have nothing to add, and calling an empty std::function
        // would throw.
        if (kind.check)
            kind.check(made);
    }, prepare);
}

}  // namespace
