// Play time in whole seconds of in-room play, the control hints' fading, and the keys that open
// and close the overlays over the paused room.
#include <gmock/gmock.h>

#include <utility>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

class PlayTime : public OverlayTest {};

TEST_F(PlayTime, CountsWholeSecondsOfPlayInEachRoom)
{
    struct Case {
        int ticks_in_first_room;
        int ticks_in_second_room;
        double seconds;
    } cases[] = {{59, 0, 0}, {60, 0, 1}, {59, 59, 0}, {119, 60, 2}};
    for (const Case& c : cases) {
        save_data().delete_key("General", "Play Time");
        game->values().set(GlobalValue::ticks_in_room, 0);  // a room loads
        for (int i = 0; i < c.ticks_in_first_room; ++i)
            tick();
        game->values().set(GlobalValue::ticks_in_room, 0);
        for (int i = 0; i < c.ticks_in_second_room; ++i)
            tick();
        EXPECT_EQ(save_data().read_number("General", "Play Time", 0), c.seconds)
            << c.ticks_in_first_room << " + " << c.ticks_in_second_room;
    }
}

TEST_F(PlayTime, StandsStillWhileAnOverlayPausesTheRoom)
{
    save_data().delete_key("General", "Play Time");
    frame().group_flags[group_in_room_play] = 0;
    for (int i = 0; i < 60; ++i)
        tick();
    EXPECT_EQ(save_data().read_number("General", "Play Time", 0), 0);
    EXPECT_EQ(game->values().get(GlobalValue::ticks_in_room), 0);
}

class ControlHintEvents : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        game->strings().set(GlobalString::tutorial, "Enabled");
        frame().deactivate_group(group_character);  // the player stands where the test puts it
        hint = place<ControlHint_197>(0, 0, 7);
        hint->blend_color.set_inverted_alpha(255);
    }
    FrameObject* hint = nullptr;
};

TEST_F(ControlHintEvents, TheJumpHintFadesInOnTheGroundAndOutInTheAir)
{
    set_string(hint, ControlHint_197::control, "Jump");
    FrameObject* player = place<Quobb_52>(300, 200);
    set_value(player, Quobb_52::on_level, 1);  // on the ground
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 230);
    EXPECT_EQ(hint->x, 300);
    EXPECT_EQ(hint->y, 168);
    EXPECT_FALSE(on(group_control_hint_1)) << "the group switches itself off";
    set_value(player, Quobb_52::on_level, 0);
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 255);
}

TEST_F(ControlHintEvents, TheQuickMapHintFinishesAfterTheKeyIsHeld35TicksInARow)
{
    set_string(hint, ControlHint_197::control, "Quick Map");
    for (int i = 0; i < 34; ++i)
        tick({{InputVariables_50::quick_map_held, 1}});
    tick();  // released: the count starts again
    for (int i = 0; i < 34; ++i)
        tick({{InputVariables_50::quick_map_held, 1}});
    EXPECT_EQ(value_of(hint, ControlHint_197::done), 0);
    tick({{InputVariables_50::quick_map_held, 1}});
    EXPECT_EQ(value_of(hint, ControlHint_197::done), 1);
}

TEST_F(ControlHintEvents, AFinishedHintFadesOutAndGoes)
{
    set_string(hint, ControlHint_197::control, "Inventory");
    hint->blend_color.set_inverted_alpha(0);
    tick({{InputVariables_50::inventory_held, 1}});
    EXPECT_EQ(value_of(hint, ControlHint_197::done), 1);
    for (int i = 0; i < 10 && !type_instances<ControlHint_197>(frame()).empty(); ++i)
        tick();
    EXPECT_TRUE(type_instances<ControlHint_197>(frame()).empty());
}

TEST_F(ControlHintEvents, AHintFadesOutWhileAnOverlayIsOpenAndGoesWhenTheTutorialIsOff)
{
    set_string(hint, ControlHint_197::control, "Select");
    // A ring lights while its owner can be used: here a usable save point the player stands on.
    FrameObject* owner = place<SavePoint_120>(300, 300);
    for (auto [index, value] :
         {std::pair{SavePoint_120::ready, 1}, {SavePoint_120::half_width, 40}, {SavePoint_120::half_height, 40}})
        set_value(owner, index, value);
    place<Quobb_52>(300, 300);
    set_value(place<PlayerInteractionRing_142>(0, 0), PlayerInteractionRing_142::owner,
              make_instance_ref(owner).to_number());
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 230);
    frame().group_flags[group_in_room_play] = 0;
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 255);
    game->strings().set(GlobalString::tutorial, "Disabled");
    tick();
    EXPECT_TRUE(type_instances<ControlHint_197>(frame()).empty());  // gone at the end of the tick
}

// The three openers and what closes each overlay again.
class OverlayOpeners : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        player = place<Quobb_52>(300, 200);
        items = first_instance<InventoryIni_131>(frame());
        items->load_string("[Map of the Hollow]\nOn Use=Map\n[Apple]\nOn Use=Eat\n", false);
    }
    void own_inventory() { save_data().write_number("Powers", "Inventory", 1); }
    // Back to room play with nothing owned, as before the first case.
    void back_to_play()
    {
        for (Frame3Group overlay : {group_inventory, group_map_screen, group_settings_menu})
            frame().group_flags[overlay] = 0;
        frame().group_flags[group_in_room_play] = 1;
        player->start_animation();
        for (int layer : {8, 9, 10, 13})
            frame().layer_at(layer)->visible = false;
        save_data().delete_group("Powers");
        save_data().delete_group("Inventory");
    }
    Active* player = nullptr;
    INI* items = nullptr;
};

TEST_F(OverlayOpeners, AKeyOpensItsOverlayOverThePausedRoomOnlyWhenItMay)
{
    struct Case {
        const char* name;
        bool owns_inventory;
        const char* held_item;
        double map_blocked;
        Keys player_keys;
        Keys menu_keys;
        Frame3Group opened;  // group_count: nothing opens
        std::initializer_list<int> layers;
    } cases[] = {
        {"inventory", true, "Apple", 0, {{InputVariables_50::inventory_pressed, 1}}, {}, group_inventory, {10}},
        {"inventory not owned", false, "Apple", 0, {{InputVariables_50::inventory_pressed, 1}}, {}, group_count, {}},
        {"quick map", true, "Map of the Hollow", 0, {{InputVariables_50::quick_map_pressed, 1}, {InputVariables_50::quick_map_held, 1}}, {},
         group_map_screen, {8, 9}},
        {"quick map blocked", true, "Map of the Hollow", 1, {{InputVariables_50::quick_map_pressed, 1}, {InputVariables_50::quick_map_held, 1}}, {},
         group_count, {}},
        {"quick map without a map", true, "Apple", 0, {{InputVariables_50::quick_map_pressed, 1}, {InputVariables_50::quick_map_held, 1}}, {},
         group_count, {}},
        {"settings", false, "Apple", 0, {}, {{SettingsInputVariables_247::open_close, 1}}, group_settings_menu, {13}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        back_to_play();
        if (c.owns_inventory)
            own_inventory();
        save_data().write_number("Inventory", c.held_item, 1);
        set_value(first_instance<FrameVariables_57>(frame()), FrameVariables_57::map_blocked, c.map_blocked);
        tick(c.player_keys, c.menu_keys);
        const bool opens = c.opened != group_count;
        if (opens) {
            EXPECT_TRUE(on(c.opened));
        }
        EXPECT_EQ(on(group_in_room_play), !opens);
        EXPECT_EQ(player->stopped, opens);
        for (int layer : c.layers)
            EXPECT_TRUE(layer_shown(layer)) << layer;
    }
}

TEST_F(OverlayOpeners, TheInventoryClosesOnItsKeyOrTheMenuKeyWithoutOpeningTheMenu)
{
    struct Case {
        const char* name;
        Keys player_keys;
        Keys menu_keys;
    } cases[] = {{"inventory key", {{InputVariables_50::inventory_pressed, 1}}, {}}, {"menu key", {}, {{SettingsInputVariables_247::open_close, 1}}}};
    own_inventory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tick({{InputVariables_50::inventory_pressed, 1}});
        ASSERT_TRUE(on(group_inventory));
        tick();
        EXPECT_TRUE(on(group_inventory)) << "stays open";
        tick(c.player_keys, c.menu_keys);
        EXPECT_FALSE(on(group_inventory));
        EXPECT_TRUE(on(group_in_room_play));
        EXPECT_FALSE(on(group_settings_menu));
        EXPECT_FALSE(layer_shown(10));
        EXPECT_FALSE(player->stopped);
    }
}

TEST_F(OverlayOpeners, TheQuickMapUsesTheFirstMapItemThatThePlayerHolds)
{
    items->load_string("[Atlas]\nOn Use=Map\n", true);
    own_inventory();
    save_data().write_number("Inventory", "Atlas", 0);
    save_data().write_number("Inventory", "Map of the Hollow", 2);
    tick({{InputVariables_50::quick_map_pressed, 1}, {InputVariables_50::quick_map_held, 1}});
    EXPECT_TRUE(on(group_map_screen));
    EXPECT_EQ(value_of(first_instance<FrameVariables_57>(frame()), FrameVariables_57::map_by_quick_key), 1);
}

TEST_F(OverlayOpeners, TheQuickMapClosesWhenTheKeyIsReleased)
{
    own_inventory();
    save_data().write_number("Inventory", "Map of the Hollow", 1);
    tick({{InputVariables_50::quick_map_pressed, 1}, {InputVariables_50::quick_map_held, 1}});
    ASSERT_TRUE(on(group_map_screen));
    tick({{InputVariables_50::quick_map_held, 1}, {InputVariables_50::inventory_pressed, 1}}, {{SettingsInputVariables_247::open_close, 1}});
    EXPECT_TRUE(on(group_map_screen)) << "the inventory and menu keys do not close the quick map";
    tick();
    EXPECT_FALSE(on(group_map_screen));
    EXPECT_TRUE(on(group_in_room_play));
    EXPECT_FALSE(layer_shown(8));
    EXPECT_FALSE(layer_shown(9));
    EXPECT_FALSE(player->stopped);
}

}  // namespace
