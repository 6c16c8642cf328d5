// The last steps of a room load, each in its own pass: decoration objects, the player and the
// robots take their drawing order; the scripts hear "room_loaded"; minimaps, tile modifiers and
// room borders are applied; and the blackout hands over to the controls and running play.
#include <algorithm>

#include <gmock/gmock.h>

#include "game/events/event_list/globals.h"
#include "tests/game/events/rooms/room_loading_fixture.h"

namespace {

using table_cases::PrintTo;

constexpr int room_x = -3, room_y = 7;

// A test room entered by the first load after the start, loaded up to the clean-up.
class RoomFinishTest : public RoomLoadingTest {
protected:
    void enter(const TestRoom& room = TestRoom{})
    {
        start_in(room_x, room_y, room);
        if (!HasFatalFailure()) {
            ASSERT_TRUE(load_through(group_room_cleanup));
        }
    }
    // A decoration object as "Create Object" would leave it, made while the room loads.
    FrameObject* decoration(int x, int y, double depth, int layer = 2)
    {
        FrameObject* made = place<Object_62>(x, y, layer);
        set_value(made, Object_62::depth, depth);
        return made;
    }
    // The objects in the order the layer draws them (back to front), of those given.
    std::vector<FrameObject*> drawn_order(int layer, const std::vector<FrameObject*>& objects)
    {
        std::vector<FrameObject*> order;
        for (FrameObject* object : *frame().layer_instances(layer))
            if (std::find(objects.begin(), objects.end(), object) != objects.end())
                order.push_back(object);
        return order;
    }
};

// Depth classes up to 5 lie behind the player, the others in front; 5.5, 8.5 and 10.5 fall between
// the ranges and stay where they are.
TEST_F(RoomFinishTest, EachDepthClassGoesToItsLayer)
{
    enter();
    ASSERT_TRUE(load_through(group_room_contents));
    struct Depth {
        double depth_class;
        int layer;
    } const depths[] = {{0, 1}, {5, 1}, {5.5, 2}, {6, 3}, {8, 3}, {8.5, 2}, {9, 4}, {10, 4}, {10.5, 2}, {11, 6}, {20, 6}};
    std::vector<FrameObject*> made;
    for (int i = 0; i < int(std::size(depths)); ++i)
        made.push_back(decoration(100 + 40 * i, 200 + i, depths[i].depth_class));
    ASSERT_TRUE(load_through(group_room_layering));
    for (int i = 0; i < int(std::size(depths)); ++i) {
        SCOPED_TRACE("depth class " + std::to_string(depths[i].depth_class));
        const bool layered = depths[i].layer != 2;
        EXPECT_EQ(made[i]->layer_index, depths[i].layer);
        EXPECT_EQ(value_of(made[i], Object_62::draw_order_key),
                  layered ? made[i]->x + 800.0 * made[i]->y + 409600 * depths[i].depth_class : 0);
    }
}

// Within a layer, by depth class, then row, then column.
TEST_F(RoomFinishTest, DecorationsOfALayerAreDrawnByClassThenRowThenColumn)
{
    enter();
    ASSERT_TRUE(load_through(group_room_contents));
    FrameObject* right = decoration(300, 100, 7);
    FrameObject* left = decoration(100, 100, 7);
    FrameObject* lower = decoration(50, 200, 7);
    FrameObject* farther_back = decoration(500, 400, 6);
    ASSERT_TRUE(load_through(group_room_layering));
    EXPECT_EQ(drawn_order(3, {right, left, lower, farther_back}),
              (std::vector<FrameObject*>{farther_back, left, right, lower}));
}

struct ResortCase {
    const char* name;
    bool with_class_seven;
    bool sorted;
};

class LayerThreeSort : public RoomFinishTest, public testing::WithParamInterface<ResortCase> {};

// Two objects on layer 3 that no depth rule moves, in the reverse order of their sort keys: the
// layer is sorted only when some decoration of classes 6 to 8 goes there.
TEST_P(LayerThreeSort, LayerThreeIsSortedOnlyForDecorationsOfClassesSixToEight)
{
    enter();
    ASSERT_TRUE(load_through(group_room_contents));
    FrameObject* first_placed = decoration(100, 100, 5.5, 3);
    FrameObject* second_placed = decoration(200, 100, 5.5, 3);
    set_value(first_placed, Object_62::draw_order_key, 9);
    set_value(second_placed, Object_62::draw_order_key, 1);
    decoration(300, 300, 11);
    if (GetParam().with_class_seven)
        decoration(400, 300, 7);
    ASSERT_TRUE(load_through(group_room_layering));
    const std::vector<FrameObject*> kept{first_placed, second_placed}, sorted{second_placed, first_placed};
    EXPECT_EQ(drawn_order(3, {first_placed, second_placed}), GetParam().sorted ? sorted : kept);
}

INSTANTIATE_TEST_SUITE_P(Rooms, LayerThreeSort,
                         testing::Values(ResortCase{"NoClassSixToEight", false, false},
                                         ResortCase{"AClassSevenDecoration", true, true}),
                         [](const testing::TestParamInfo<ResortCase>& info) { return std::string(info.param.name); });

TEST_F(RoomFinishTest, ThePlayerIsDrawnJustBehindItsReference)
{
    enter();
    ASSERT_TRUE(load_through(group_room_layering));
    FrameObject* player = &first(Quobb_52::type_id);
    FrameObject* reference = &first(PlayerLayerReference_196::type_id);
    EXPECT_EQ(player->layer_index, reference->layer_index);
    EXPECT_EQ(player->index_in_layer() + 1, reference->index_in_layer());
}

struct HookCase {
    const char* name;
    double after_start, after_death;
    std::vector<std::string> hooks;
};

class RoomLoadedHook : public RoomFinishTest, public testing::WithParamInterface<HookCase> {};

TEST_P(RoomLoadedHook, TheScriptsHearWhyTheRoomLoaded)
{
    enter();
    ASSERT_TRUE(load_through(group_room_layering));
    set_value(room_variables(), FrameVariables_57::room_after_start, GetParam().after_start);
    set_value(room_variables(), FrameVariables_57::room_after_death, GetParam().after_death);
    spy_on_script_hooks();
    ASSERT_TRUE(load_through(group_room_loaded_hook));
    std::vector<std::string> heard;
    for (const std::string& hook : script_hooks())
        if (hook.starts_with("room_loaded"))
            heard.push_back(hook);
    EXPECT_EQ(heard, GetParam().hooks);
}

INSTANTIATE_TEST_SUITE_P(
    Reasons, RoomLoadedHook,
    testing::Values(HookCase{"AChangeOfRoom", 0, 0, {"room_loaded Normal"}},
                    HookCase{"AStart", 1, 0, {"room_loaded Startup"}},
                    HookCase{"ADeath", 0, 1, {"room_loaded After Death"}},
                    HookCase{"AStartAndADeath", 1, 1, {"room_loaded Startup", "room_loaded After Death"}}),
    [](const testing::TestParamInfo<HookCase>& info) { return std::string(info.param.name); });

struct BorderCase {
    const char* name;  // the side
    int type_id;
};

class RoomBorders : public RoomFinishTest, public testing::WithParamInterface<BorderCase> {};

// Requests left over from before the hook are cleared; the border that the room's script asks
// for while it hears "room_loaded" is pasted as an obstacle in the next pass.
TEST_P(RoomBorders, TheBorderTheScriptAsksForIsPastedInTheNextPass)
{
    TestRoom room;
    room.script = std::string("def room_loaded(state):\n    border_create('") + GetParam().name + "')\n";
    enter(room);
    const int borders[] = {TopBorder_105::type_id, RightBorder_108::type_id, BottomBorder_106::type_id,
                           LeftBorder_107::type_id};
    ASSERT_TRUE(load_through(group_room_layering));
    for (int border : borders)  // every border keeps "solid" in the same slot
        set_value(&first(border), TopBorder_105::solid, 1);
    ASSERT_TRUE(load_through(group_room_loaded_hook));
    for (int border : borders) {
        EXPECT_EQ(value_of(&first(border), TopBorder_105::solid), border == GetParam().type_id ? 1 : 0)
            << "type " << border;
        EXPECT_FALSE(pasted_as_obstacle(&first(border))) << "type " << border;
    }
    ASSERT_TRUE(load_through(group_room_finish));
    for (int border : borders)
        EXPECT_EQ(pasted_as_obstacle(&first(border)), border == GetParam().type_id) << "type " << border;
}

INSTANTIATE_TEST_SUITE_P(Sides, RoomBorders,
                         testing::Values(BorderCase{"Top", TopBorder_105::type_id},
                                         BorderCase{"Right", RightBorder_108::type_id},
                                         BorderCase{"Bottom", BottomBorder_106::type_id},
                                         BorderCase{"Left", LeftBorder_107::type_id}),
                         [](const testing::TestParamInfo<BorderCase>& info) { return std::string(info.param.name); });

TEST_F(RoomFinishTest, MinimapsTakeTheColourOfTheirSaveSlot)
{
    TestRoom room;
    room.sprites = TestRoom::sprite_list({{"Minimap 0", 3, 3}, {"Minimap 1", 10, 3}, {"Minimap 2", 17, 3}});
    enter(room);
    ASSERT_TRUE(load_through(group_room_finish));
    const SelectionList& minimaps = frame().instances_of(Minimap_193::type_id);
    ASSERT_EQ(minimaps.size(), 3u);
    const char* colours[] = {"Red", "Green", "Blue"};
    for (FrameObject* minimap : minimaps)
        EXPECT_EQ(string_of(minimap, Minimap_193::slot_name),
                  colours[static_cast<int>(value_of(minimap, Minimap_193::slot))]);
}

class TileModifiers : public RoomFinishTest, public testing::WithParamInterface<double> {};

// Nine tiles in a row; tile modifiers 0 (a marked secret passage), 1 (a removed tile) and 2 (a
// secret passage) stand on three of them. All three take their tile out of the obstacle mask, the
// removed tile out of the picture too; then only the marked secret passage stays, hidden, unless
// show_hidden_objects = 1 shows every modifier.
TEST_P(TileModifiers, TileModifiersApplyThenOnlyMarkedSecretPassagesStay)
{
    const bool show_all = GetParam() == 1;
    TestRoom room;
    room.tiles = "[General]\nTileset 0=Meadow\nTileset 1=Stone\nTileset 2=Moss\n[Tile Map]\n3=000000000000000000000000000\n";
    room.sprites = TestRoom::sprite_list({{"Tile Modifier 0", 2, 3}, {"Tile Modifier 1", 4, 3}, {"Tile Modifier 2", 6, 3}});
    enter(room);
    game->values().set(GlobalValue::show_hidden_objects, GetParam());
    ASSERT_TRUE(load_through(group_room_contents));
    ASSERT_EQ(pastes(2).size(), 9u);
    ASSERT_EQ(pastes(4).size(), 9u);
    ASSERT_TRUE(load_through(group_room_finish));
    EXPECT_EQ(pastes(2).size(), 6u);
    EXPECT_EQ(pastes(4).size(), 8u);
    const SelectionList& modifiers = frame().instances_of(TileModifier_101::type_id);
    ASSERT_EQ(modifiers.size(), show_all ? 3u : 1u);
    for (FrameObject* modifier : modifiers)
        EXPECT_EQ(modifier->visible, show_all);
    if (!show_all) {
        EXPECT_EQ(string_of(modifiers[0], TileModifier_101::mode), "Marked Secret Passage");
    }
}

INSTANTIATE_TEST_SUITE_P(GlobalValueFive, TileModifiers, testing::Values(0.0, 1.0),
                         [](const testing::TestParamInfo<double>& info) {
                             return std::string(info.param == 1 ? "ShowAll" : "Play");
                         });

TEST_F(RoomFinishTest, TheBlackoutLiftsAndHandsOverToPlay)
{
    enter();
    ASSERT_TRUE(load_through(group_room_finish));
    EXPECT_EQ(game->manager().fps_limiter.limit, 1000);  // a room loads as fast as it can
    EXPECT_TRUE(first(Blackout_147::type_id).visible);
    EXPECT_FALSE(frame().flag_is_set(group_controls));
    EXPECT_FALSE(frame().flag_is_set(group_running_game));
    set_value(room_variables(), FrameVariables_57::room_after_start, 1);
    set_value(room_variables(), FrameVariables_57::room_after_death, 1);
    game->values().set(GlobalValue::play_frame_rate, 50);

    ASSERT_TRUE(load_through(group_blackout));
    EXPECT_EQ(value_of(room_variables(), FrameVariables_57::room_after_start), 0);
    EXPECT_EQ(value_of(room_variables(), FrameVariables_57::room_after_death), 0);
    EXPECT_FALSE(first(Blackout_147::type_id).visible);
    EXPECT_EQ(game->manager().fps_limiter.limit, 50);
    EXPECT_TRUE(frame().flag_is_set(group_controls));
    EXPECT_TRUE(frame().flag_is_set(group_running_game));
    EXPECT_FALSE(frame().flag_is_set(group_room_loading));
    EXPECT_EQ(value_of(room_variables(), FrameVariables_57::room_load_step), 7);
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_room_loading));  // no further load step
    EXPECT_EQ(value_of(room_variables(), FrameVariables_57::room_load_step), 7);
}

}  // namespace
