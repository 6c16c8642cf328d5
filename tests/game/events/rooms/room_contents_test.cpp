// The room's contents, built in one pass of a room load: the room's script, settings and music
// list, its robots and sprites moved onto the screen, and the start states of its blocks,
// checkpoints, functions, grass and droppers.
#include <algorithm>
#include <map>
#include <optional>

#include <gmock/gmock.h>

#include "game/events/event_list/globals.h"
#include "game/events/event_list/qualifier_values.h"
#include "tests/game/events/rooms/room_loading_fixture.h"

namespace {

using table_cases::PrintTo;

constexpr int room_x = -3, room_y = 7;
constexpr int default_origin_x = -31, default_origin_y = -26;

int cell_centre(int cell)
{
    return cell * 32 + 16;
}

// A test room entered by the first load after the start; the load has run up to the room's
// contents, which come with the next pass.
class RoomContentsTest : public RoomLoadingTest {
protected:
    void enter(const TestRoom& room)
    {
        start_in(room_x, room_y, room);
        if (!HasFatalFailure()) {
            ASSERT_TRUE(load_through(group_room_cleanup));
        }
    }
    void build_contents() { ASSERT_TRUE(load_through(group_room_contents)); }
    void enter_and_build(const TestRoom& room)
    {
        enter(room);
        if (!HasFatalFailure())
            build_contents();
    }
    FrameObject* only(int type_id)
    {
        EXPECT_EQ(frame().instances_of(type_id).size(), 1u) << "type " << type_id;
        return &first(type_id);
    }
    // The sprites of the type, in the order of the room's list.
    const SelectionList& all(int type_id) { return frame().instances_of(type_id); }
    FrameObject* facing(int type_id, int direction)
    {
        for (FrameObject* object : all(type_id))
            if (object->is_direction(direction))
                return object;
        ADD_FAILURE() << "no object of type " << type_id << " faces " << direction;
        return nullptr;
    }
    // A block made solid: its picture is an obstacle where it stands, drawn opaque at its own frame.
    void expect_solid(FrameObject* block)
    {
        ASSERT_NE(block, nullptr);
        EXPECT_TRUE(pasted_as_obstacle(block));
        EXPECT_EQ(block->blend_color.inverted_alpha(), 0);
        EXPECT_EQ(as_active(block)->forced_frame, -1);
    }
    // A block left passable: no obstacle, faint, on its open frame.
    void expect_faint(FrameObject* block)
    {
        ASSERT_NE(block, nullptr);
        EXPECT_FALSE(pasted_as_obstacle(block));
        EXPECT_EQ(block->blend_color.inverted_alpha(), 192);
        EXPECT_EQ(as_active(block)->current_frame_index(), 1);
    }
    // What the contents of a room make: some of its sprites and robot parts, and the pastes of
    // the tiles (layer 4) and of the obstacles (layer 2).
    std::map<std::string, std::size_t> made_by_contents()
    {
        std::map<std::string, std::size_t> made;
        const std::pair<const char*, int> kinds[] = {
            {"switch blocks", SwitchBlock_84::type_id}, {"time blocks", TimeBlock_109::type_id},
            {"doors", Door_119::type_id},               {"items", ItemSprite_129::type_id},
            {"item lights", ItemLight_168::type_id},    {"walkers", Walker_144::type_id},
            {"engines", NullEngine_39::type_id},        {"arms", NullArms_38::type_id}};
        for (const auto& [name, type] : kinds)
            made[name] = all(type).size();
        made["sensors"] = frame().qualifier_instances(qualifier_sensors).size();
        made["tile pastes"] = pastes(4).size();
        made["obstacle pastes"] = pastes(2).size();
        return made;
    }
};

TEST_F(RoomContentsTest, TheRoomsWorkspacesAreNamedByItsCoordinatesJoinedByAComma)
{
    TestRoom room;
    room.script = "marker = 'the room at -3,7'\n";
    room.settings = "[General]\nGradient Top=1193046\nGradient Bottom=6636321\n";  // 0x123456, 0x654321
    room.sprites = TestRoom::sprite_list({{"Switch Block 0", 5, 5}});
    enter_and_build(room);
    EXPECT_EQ(game->values().get(GlobalValue::room_x), -3);
    EXPECT_EQ(game->values().get(GlobalValue::room_y), 7);
    EXPECT_EQ(result_text("cached_scripts['room_script'].marker"), "the room at -3,7");
    const Color& top = frame().background_color;
    EXPECT_EQ(top.r, 0x56);
    EXPECT_EQ(top.g, 0x34);
    EXPECT_EQ(top.b, 0x12);
    EXPECT_EQ(top.a, 255);
    EXPECT_EQ(first(GradientBottom_45::type_id).get_shader_parameter("r"), 6636321);
    EXPECT_EQ(all(SwitchBlock_84::type_id).size(), 1u);
}

// The music list as "group/key=value" texts, sorted.
std::vector<std::string> music_list_items(INI& list)
{
    std::vector<std::string> items;
    for (int g = 0; g < list.group_count(); ++g) {
        const std::string group = list.group_name(g);
        for (int k = 0; k < list.key_count(group); ++k)
            items.push_back(group + "/" + list.key_name_at(group, k) + "=" + list.key_value_at(group, k));
    }
    std::sort(items.begin(), items.end());
    return items;
}

struct MusicCase {
    const char* name;
    const char* settings;
    std::vector<std::string> list;  // sorted
    const char* sync_source;
};

class RoomMusic : public RoomContentsTest, public testing::WithParamInterface<MusicCase> {};

// The previous room's list is in place when the contents are built.
TEST_P(RoomMusic, TheRoomWritesItsMusicListUnlessItKeepsThePreviousOne)
{
    TestRoom room;
    room.settings = std::string("[General]\n") + GetParam().settings;
    enter(room);
    INI& list = ini(MusicList_157::type_id);
    list.reset();
    list.write_string("General", "Music Group", "Old Group");
    list.write_current_number("Old Song", 1);
    set_string(&first(MusicIni_19::type_id), MusicIni_19::sync_source, "Old Sync");
    build_contents();
    EXPECT_EQ(music_list_items(list), GetParam().list);
    EXPECT_EQ(string_of(&first(MusicIni_19::type_id), MusicIni_19::sync_source), GetParam().sync_source);
    EXPECT_FALSE(frame().flag_is_set(group_room_music));
}

INSTANTIATE_TEST_SUITE_P(
    Settings, RoomMusic,
    testing::Values(
        MusicCase{"EverySlot",
                  "Music Group=Forest\nSync Source=Drums\nMusic 0=Wind\nMusic 1=Rain\nMusic 2=Birds\nMusic 3=Bells\n",
                  {"General/Music Group=Forest", "Music List/Bells=1", "Music List/Birds=1", "Music List/Rain=1",
                   "Music List/Wind=1"},
                  "Drums"},
        MusicCase{"EmptySlotTwo", "Music Group=Forest\nSync Source=Drums\nMusic 0=Wind\nMusic 1=Rain\nMusic 2=\nMusic 3=Bells\n",
                  {"General/Music Group=Forest", "Music List/Bells=1", "Music List/Rain=1", "Music List/Wind=1"},
                  "Drums"},
        MusicCase{"NoMusicAtAll", "", {"General/Music Group="}, ""},
        MusicCase{"KeepOldMusicSettings",
                  "Keep Old Music Settings=1\nMusic Group=Forest\nSync Source=Drums\nMusic 0=Wind\n",
                  {"General/Music Group=Old Group", "Music List/Old Song=1"}, "Old Sync"}),
    [](const testing::TestParamInfo<MusicCase>& info) { return std::string(info.param.name); });

// The parts of one robot of each kind of part that has a null form.
constexpr const char* null_robot_keys =
    "Robot ID=1\nX=7\nY=9\nMain Sensor Type=Null Sensor\nSub Sensor Type=Null Sensor\nEngine Type=Null Engine\n"
    "Arms Type=Null Arms\n";

std::size_t robot_parts(Frame3& frame)
{
    std::size_t parts = 0;
    for (const int* qualifier : {qualifier_sensors, qualifier_engines, qualifier_arms})
        parts += frame.qualifier_instances(qualifier).size();
    return parts;
}

// The interpreter reports the script's error; the room is built all the same.
TEST_F(RoomContentsTest, ARoomScriptThatFailsLeavesTheRestOfTheContentsToBeBuilt)
{
    TestRoom room;
    room.script = "def broken(:\n";
    room.tiles = "[General]\nTileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n[Tile Map]\n0=000\n";
    room.sprites = TestRoom::sprite_list({{"Switch Block 0", 5, 5}});
    enter_and_build(room);
    EXPECT_EQ(pastes(4).size(), 1u);
    EXPECT_EQ(all(SwitchBlock_84::type_id).size(), 1u);
}

// "General" and "Null Robot" hold whole robots' keys, so that a loop over them would build some.
TEST_F(RoomContentsTest, TheGeneralAndNullRobotGroupsMakeNoRobot)
{
    TestRoom room;
    room.robots = std::string("[General]\nRobot Count=0\n") + null_robot_keys + "[Null Robot]\n" + null_robot_keys;
    enter_and_build(room);
    EXPECT_EQ(robot_parts(frame()), 0u);
}

TEST_F(RoomContentsTest, EachRobotGroupMakesOneRobot)
{
    TestRoom room;
    room.robots = std::string("[General]\nRobot Count=2\n[Null Robot]\n") + null_robot_keys + "[Robot 0]\n" +
                  null_robot_keys + "[Robot 1]\n" + null_robot_keys;
    enter_and_build(room);
    EXPECT_EQ(frame().instances_of(NullEngine_39::type_id).size(), 2u);
    EXPECT_EQ(frame().instances_of(NullArms_38::type_id).size(), 2u);
}

struct GridOrigin {
    const char* name;
    double x, y;
};

class RoomObjectPlaces : public RoomContentsTest, public testing::WithParamInterface<GridOrigin> {};

// Robots and sprites are made at their tile-grid positions and then moved by the grid's origin on
// the screen; item sprites and the creatures that wander keep the moved place as their home.
TEST_P(RoomObjectPlaces, RoomObjectsMoveByTheGridOrigin)
{
    const GridOrigin origin = GetParam();
    TestRoom room;
    room.robots = std::string("[General]\nRobot Count=1\n[Robot 0]\n") + null_robot_keys;  // cell (7, 9)
    room.sprites = TestRoom::sprite_list(
        {{"Switch Block 0", 5, 5}, {"Item 0", 4, 15}, {"Lava 0", 12, 3}, {"Flyer 0", 20, 6}, {"Firefly 0", 25, 2}});
    enter(room);
    game->values().set(GlobalValue::grid_origin_x, origin.x);
    game->values().set(GlobalValue::grid_origin_y, origin.y);
    build_contents();
    // A position in the grid moved onto the screen, truncated toward zero.
    const auto on_screen_x = [&origin](int grid_x) { return static_cast<int>(origin.x + grid_x); };
    const auto on_screen_y = [&origin](int grid_y) { return static_cast<int>(origin.y + grid_y); };

    FrameObject* engine = only(NullEngine_39::type_id);
    EXPECT_EQ(engine->x, on_screen_x(cell_centre(7)));
    EXPECT_EQ(engine->y, on_screen_y(cell_centre(9)));
    FrameObject* block = only(SwitchBlock_84::type_id);
    EXPECT_EQ(block->x, on_screen_x(cell_centre(5)));
    EXPECT_EQ(block->y, on_screen_y(cell_centre(5)));
    FrameObject* lava = only(Lava_64::type_id);  // on its cell's corner
    EXPECT_EQ(lava->x, on_screen_x(12 * 32));
    EXPECT_EQ(lava->y, on_screen_y(3 * 32));
    FrameObject* item = only(ItemSprite_129::type_id);
    EXPECT_EQ(item->x, on_screen_x(cell_centre(4)));
    EXPECT_EQ(item->y, on_screen_y(cell_centre(15)));
    EXPECT_EQ(value_of(item, ItemSprite_129::home_x), item->x);
    EXPECT_EQ(value_of(item, ItemSprite_129::home_y), item->y);
    FrameObject* flyer = only(Flyer_149::type_id);
    EXPECT_EQ(flyer->x, on_screen_x(cell_centre(20)));
    for (int home : {Flyer_149::home_x, Flyer_149::exact_x})
        EXPECT_EQ(value_of(flyer, home), flyer->x);
    for (int home : {Flyer_149::home_y, Flyer_149::exact_y})
        EXPECT_EQ(value_of(flyer, home), flyer->y);
    FrameObject* firefly = only(Firefly_151::type_id);
    EXPECT_EQ(firefly->x, on_screen_x(cell_centre(25)));
    EXPECT_EQ(value_of(firefly, Firefly_151::home_x), firefly->x);
    EXPECT_EQ(value_of(firefly, Firefly_151::home_y), firefly->y);
}

INSTANTIATE_TEST_SUITE_P(Origins, RoomObjectPlaces,
                         testing::Values(GridOrigin{"TheStartOrigin", default_origin_x, default_origin_y},
                                         GridOrigin{"AFractionalOrigin", -20.5, -10.5}),
                         [](const testing::TestParamInfo<GridOrigin>& info) { return std::string(info.param.name); });

struct SwitchCase {
    const char* name;
    double status;
    int solid_direction, faint_direction;
};

class SwitchBlockStart : public RoomContentsTest, public testing::WithParamInterface<SwitchCase> {};

TEST_P(SwitchBlockStart, TheSavedStatusMakesOneColourSolid)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Switch Block 0", 5, 5}, {"Switch Block 1", 9, 5}});  // directions 1, 2
    enter(room);
    ini(Savedata_85::type_id).write_current_number("Switch Block Status", GetParam().status);
    build_contents();
    ASSERT_EQ(all(SwitchBlock_84::type_id).size(), 2u);
    expect_solid(facing(SwitchBlock_84::type_id, GetParam().solid_direction));
    expect_faint(facing(SwitchBlock_84::type_id, GetParam().faint_direction));
}

INSTANTIATE_TEST_SUITE_P(Status, SwitchBlockStart,
                         testing::Values(SwitchCase{"RedUp", 0, 1, 2}, SwitchCase{"BlueUp", 1, 2, 1}),
                         [](const testing::TestParamInfo<SwitchCase>& info) { return std::string(info.param.name); });

struct TimerCase {
    const char* name;
    double timer;  // time_switch_ticks of the first CrossRoomConstantsAndVariablesResettedOnDeath_112
    double solid_set;
};

class TimeBlockStart : public RoomContentsTest, public testing::WithParamInterface<TimerCase> {};

// The set of time blocks nearest to the green switch's timer is solid; a tie goes to set 0, and
// the timer is compared in single precision.
TEST_P(TimeBlockStart, TheSetNearestToTheTimerIsSolid)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Time Block 0", 5, 5}, {"Time Block 1", 9, 5}});  // solid_state 0, 1
    enter(room);
    set_value(&first(CrossRoomConstantsAndVariablesResettedOnDeath_112::type_id),
              CrossRoomConstantsAndVariablesResettedOnDeath_112::time_switch_ticks, GetParam().timer);
    build_contents();
    ASSERT_EQ(all(TimeBlock_109::type_id).size(), 2u);
    const auto block_of_set = [this](double set) {
        for (FrameObject* block : all(TimeBlock_109::type_id))
            if (value_of(block, TimeBlock_109::solid_state) == set)
                return block;
        return static_cast<FrameObject*>(nullptr);
    };
    expect_solid(block_of_set(GetParam().solid_set));
    expect_faint(block_of_set(1 - GetParam().solid_set));
}

INSTANTIATE_TEST_SUITE_P(Timer, TimeBlockStart,
                         testing::Values(TimerCase{"Zero", 0, 0}, TimerCase{"AQuarter", 0.25, 0},
                                         TimerCase{"AHalf", 0.5, 0}, TimerCase{"AHalfInSinglePrecision", 0.5000000001, 0},
                                         TimerCase{"OverAHalf", 0.51, 1}, TimerCase{"One", 1, 1},
                                         TimerCase{"BelowZero", -1, 0}, TimerCase{"OverOne", 3, 1}),
                         [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// Checkpoints and functions reach by their direction (the sprite's number + 1) as far as B
// (sideways) and C (up and down) say; functions 5 to 13 are triggers, 8 to 10 for the character
// and 11 to 13 for the ball, facing by D. (A checkpoint's D is its cell's column.)
TEST_F(RoomContentsTest, CheckpointsAndFunctionsReachByTheirDirection)
{
    std::vector<SpriteEntry> entries;
    for (int number = 0; number < 4; ++number)
        entries.push_back({"Checkpoint " + std::to_string(number), 2 + number, 3});
    for (int number = 0; number < 13; ++number)
        entries.push_back({"Function " + std::to_string(number), 2 + number, 8});
    TestRoom room;
    room.sprites = TestRoom::sprite_list(entries);
    enter_and_build(room);

    constexpr double none = 65535;  // the types' start value: no reach
    struct Reach {
        int type_id, direction;
        double sideways, vertical;
        std::optional<double> facing;  // functions only
        const char* body;
    } const reaches[] = {
        {Checkpoint_100::type_id, 1, 12, none, {}, ""},   {Checkpoint_100::type_id, 2, none, 12, {}, ""},
        {Checkpoint_100::type_id, 3, 58, 58, {}, ""},     {Checkpoint_100::type_id, 4, 14, 14, {}, ""},
        {Function_139::type_id, 1, 12, none, 0, ""},      {Function_139::type_id, 2, none, 12, 0, ""},
        {Function_139::type_id, 3, 58, 58, 0, ""},        {Function_139::type_id, 4, 14, 14, 0, ""},
        {Function_139::type_id, 5, 33, 28, 0, ""},        {Function_139::type_id, 6, 33, 28, -1, ""},
        {Function_139::type_id, 7, 33, 28, 1, ""},        {Function_139::type_id, 8, 33, 28, 0, "Quobb"},
        {Function_139::type_id, 9, 33, 28, -1, "Quobb"},  {Function_139::type_id, 10, 33, 28, 1, "Quobb"},
        {Function_139::type_id, 11, 33, 28, 0, "Ball"},   {Function_139::type_id, 12, 33, 28, -1, "Ball"},
        {Function_139::type_id, 13, 33, 28, 1, "Ball"},
    };
    for (const Reach& reach : reaches) {
        SCOPED_TRACE("type " + std::to_string(reach.type_id) + ", direction " + std::to_string(reach.direction));
        // Checkpoints keep their reach in the functions' slots and have no facing or body.
        FrameObject* object = facing(reach.type_id, reach.direction);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(value_of(object, Function_139::half_width), reach.sideways);
        EXPECT_EQ(value_of(object, Function_139::half_height), reach.vertical);
        if (reach.facing) {
            EXPECT_EQ(value_of(object, Function_139::facing), *reach.facing);
        }
        EXPECT_EQ(string_of(object, Function_139::body), reach.body);
    }
}

TEST_F(RoomContentsTest, DroppersHangingUpsideDownDropUpwards)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Dropper 1", 12, 2}, {"Dropper 2", 14, 12}});  // directions 1, 2
    enter_and_build(room);
    EXPECT_EQ(value_of(facing(Dropper_97::type_id, 1), Dropper_97::drop_gravity), 20);
    EXPECT_EQ(value_of(facing(Dropper_97::type_id, 2), Dropper_97::drop_gravity), -20);
}

// Simple animation 7 plays animation 19, tall grass; 8 plays animation 20; 0 plays animation 12.
TEST_F(RoomContentsTest, GrassGrowsInThreeFormsOfRandomSizeRaisedBySeventeenPixels)
{
    std::vector<SpriteEntry> entries;
    for (int column = 2; column < 14; ++column)
        entries.push_back({"Simple Animation 7", column, 10});
    entries.push_back({"Simple Animation 8", 20, 10});
    entries.push_back({"Simple Animation 0", 22, 10});
    TestRoom room;
    room.sprites = TestRoom::sprite_list(entries);
    enter_and_build(room);

    const int row_y = cell_centre(10) + default_origin_y;
    int grass = 0;
    for (FrameObject* animation : all(SimpleAnimation_148::type_id)) {
        Active* shown = as_active(animation);
        if (shown->get_animation() == 19) {
            ++grass;
            EXPECT_THAT(shown->forced_frame, testing::AnyOf(0, 10, 20));
            EXPECT_EQ(animation->y, row_y - 17);
            EXPECT_THAT(shown->x_scale, testing::AllOf(testing::Ge(0.6), testing::Le(1.0)));
            EXPECT_THAT(shown->y_scale, testing::AllOf(testing::Ge(0.4), testing::Le(1.7)));
        } else {
            EXPECT_EQ(animation->y, row_y);
            EXPECT_EQ(value_of(animation, LayeredSprite::sprite_layer), shown->get_animation() == 20 ? 1 : 0);
        }
    }
    EXPECT_EQ(grass, 12);
}

class HiddenRoomObjects : public RoomContentsTest, public testing::WithParamInterface<double> {};

// show_hidden_objects = 1 shows the room objects that play keeps hidden.
TEST_P(HiddenRoomObjects, ShowOnlyWhenAskedFor)
{
    const bool shown = GetParam() == 1;
    TestRoom room;
    room.sprites = TestRoom::sprite_list(
        {{"Checkpoint 0", 2, 3}, {"Function 0", 4, 3}, {"Dancy Area 0", 6, 3}, {"Minimap 0", 8, 3}});
    enter(room);
    game->values().set(GlobalValue::show_hidden_objects, GetParam());
    build_contents();
    for (int type : {Checkpoint_100::type_id, Function_139::type_id, DancyArea_146::type_id, Minimap_193::type_id})
        EXPECT_EQ(only(type)->visible, shown) << "type " << type;
    // Shown on its last frame: the forced frame 65535 is held to the frames there are.
    Active* checkpoint = as_active(only(Checkpoint_100::type_id));
    const int last_frame = static_cast<int>(checkpoint->get_direction_data()->frames.size()) - 1;
    EXPECT_EQ(checkpoint->forced_frame, shown ? last_frame : -1);
}

INSTANTIATE_TEST_SUITE_P(GlobalValueFive, HiddenRoomObjects, testing::Values(0.0, 1.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::string(info.param == 1 ? "Shown" : "Hidden");
                         });

// Hide block 0 starts solid and unseen (its closed picture is the obstacle), 1 starts open; both
// turn by a random quarter.
TEST_F(RoomContentsTest, HideBlocksStartSolidOrOpenByTheirNumber)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Hide Block 0", 5, 5}, {"Hide Block 1", 9, 5}});
    enter_and_build(room);
    ASSERT_EQ(all(HideBlock_114::type_id).size(), 2u);
    std::size_t obstacles = 0;
    for (const PasteCommand& paste : pastes(2))
        obstacles += paste.type == LayerBackground::mask_type;
    EXPECT_EQ(obstacles, 1u);
    for (FrameObject* block : all(HideBlock_114::type_id)) {
        EXPECT_EQ(as_active(block)->get_animation(), 12);
        EXPECT_THAT(as_active(block)->get_angle(), testing::AnyOf(0.0, 90.0, 180.0, 270.0));
        EXPECT_EQ(block->blend_color.inverted_alpha(), value_of(block, HideBlock_114::mode) == 0 ? 255 : 0);
    }
}

struct SavePointCase {
    const char* name;
    double room_after_start;
    double used;
};

class SavePointStart : public RoomContentsTest, public testing::WithParamInterface<SavePointCase> {};

// A save point counts as used when the player enters its room, except in the first room after a
// start, where the game was just loaded from it.
TEST_P(SavePointStart, SavePointsAreUsedExceptInTheFirstRoomAfterAStart)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Save Point 0", 10, 15}});
    enter(room);
    set_value(room_variables(), FrameVariables_57::room_after_start, GetParam().room_after_start);
    build_contents();
    EXPECT_EQ(value_of(only(SavePoint_120::type_id), SavePoint_120::ready), GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Rooms, SavePointStart,
                         testing::Values(SavePointCase{"FirstRoomAfterAStart", 1, 0},
                                         SavePointCase{"AnyOtherRoom", 0, 1}),
                         [](const testing::TestParamInfo<SavePointCase>& info) { return std::string(info.param.name); });

TEST_F(RoomContentsTest, ASecondLoadInARowBuildsTheContentsAfresh)
{
    TestRoom room;
    room.tiles = "[General]\nTileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n[Tile Map]\n0=000111222\n17=000000\n";
    room.robots = std::string("[General]\nRobot Count=1\n[Robot 0]\n") + null_robot_keys;
    room.sprites = TestRoom::sprite_list({{"Switch Block 0", 5, 5}, {"Time Block 0", 7, 5}, {"Door 0", 9, 5},
                                          {"Item 0", 25, 3}, {"Walker 0", 20, 3}});
    enter_and_build(room);
    const auto made = made_by_contents();
    EXPECT_EQ(made.at("tile pastes"), 5u);
    EXPECT_EQ(made.at("engines"), 1u);
    EXPECT_EQ(made.at("items"), 1u);

    ASSERT_TRUE(load_through(group_blackout));
    ASSERT_TRUE(leave_by_the_right()) << "the room has no neighbour: it loads again";
    ASSERT_TRUE(load_through(group_room_contents));
    EXPECT_EQ(made_by_contents(), made);
}

}  // namespace
