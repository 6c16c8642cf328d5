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

class PlayTime : public OverlayTest {
protected:
    double ticks_in_room() { return game->values().get(GlobalValue::ticks_in_room); }
    // The room is left and loads again (the room load starts the count anew).
    void load_the_room_again()
    {
        ASSERT_TRUE(leave_by_the_right());
        ASSERT_TRUE(play());
    }
    // Plays in the room until it has counted the ticks (the tick that leaves it counts none).
    void play_in_the_room(int ticks)
    {
        for (int pass = 0; pass < 200 && ticks_in_room() < ticks; ++pass)
            tick();
    }
};

TEST_F(PlayTime, CountsWholeSecondsOfPlayInEachRoom)
{
    struct Case {
        int ticks_in_first_room;
        int ticks_in_second_room;
        double seconds;
    } cases[] = {{59, 0, 0}, {60, 0, 1}, {59, 59, 0}, {119, 60, 2}};
    for (const Case& c : cases) {
        load_the_room_again();
        save_data().delete_key("General", "Play Time");
        play_in_the_room(c.ticks_in_first_room);
        load_the_room_again();
        play_in_the_room(c.ticks_in_second_room);
        EXPECT_EQ(save_data().read_number("General", "Play Time", 0), c.seconds)
            << c.ticks_in_first_room << " + " << c.ticks_in_second_room;
    }
}

TEST_F(PlayTime, StandsStillWhileAnOverlayPausesTheRoom)
{
    save_data().delete_key("General", "Play Time");
    tick({}, {{SettingsInputVariables_247::open_close, 1}});  // the settings menu opens
    ASSERT_TRUE(on(group_settings_menu));
    const double counted = ticks_in_room();
    for (int i = 0; i < 60; ++i)
        tick();
    EXPECT_EQ(save_data().read_number("General", "Play Time", 0), 0);
    EXPECT_EQ(ticks_in_room(), counted);
}

// The player is the one that the room load made, standing on the room's floor; a hint is shown
// as the scripts show it, while the tutorial is on (as the default settings have it).
class ControlHintEvents : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        player = first_instance<Quobb_52>(frame());
    }
    void show_hint(const std::string& control)
    {
        result_text("f.control_hint_show('" + control + "')");
        hint = first_instance<ControlHint_197>(frame());
        ASSERT_NE(hint, nullptr);
    }
    FrameObject* player = nullptr;
    FrameObject* hint = nullptr;
};

TEST_F(ControlHintEvents, TheJumpHintFadesInOnTheGroundAndOutInTheAir)
{
    show_hint("Jump");
    ASSERT_EQ(value_of(player, Quobb_52::on_level), 1) << "on the ground";
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 230);
    EXPECT_EQ(hint->x, player->x);
    EXPECT_EQ(hint->y, player->y - 32);
    EXPECT_FALSE(on(group_control_hint_1)) << "the group switches itself off";
    // A jump: the hint keeps fading in until the tick that ends in the air, which fades it out.
    tick({{InputVariables_50::jump_pressed, 1}, {InputVariables_50::jump_held, 1}});
    int faded_in = hint->blend_color.inverted_alpha();
    for (int pass = 0; pass < 10 && value_of(player, Quobb_52::on_level) == 1; ++pass) {
        faded_in = hint->blend_color.inverted_alpha();
        tick();
    }
    ASSERT_EQ(value_of(player, Quobb_52::on_level), 0) << "in the air";
    EXPECT_EQ(hint->blend_color.inverted_alpha(), faded_in + 25);
    tick();
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 255);
}

TEST_F(ControlHintEvents, TheQuickMapHintFinishesAfterTheKeyIsHeld35TicksInARow)
{
    show_hint("Quick Map");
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
    show_hint("Inventory");
    hint->blend_color.set_inverted_alpha(0);
    tick({{InputVariables_50::inventory_held, 1}});
    EXPECT_EQ(value_of(hint, ControlHint_197::done), 1);
    for (int i = 0; i < 10 && !type_instances<ControlHint_197>(frame()).empty(); ++i)
        tick();
    EXPECT_TRUE(type_instances<ControlHint_197>(frame()).empty());
}

TEST_F(ControlHintEvents, AHintFadesOutWhileAnOverlayIsOpenAndGoesWhenTheTutorialIsOff)
{
    show_hint("Select");
    // A ring lights while its owner can be used: here a usable save point where the player stands.
    FrameObject* owner = place<SavePoint_120>(player->x, player->y);
    for (auto [index, value] :
         {std::pair{SavePoint_120::ready, 1}, {SavePoint_120::half_width, 40}, {SavePoint_120::half_height, 40}})
        set_value(owner, index, value);
    set_value(place<PlayerInteractionRing_142>(0, 0), PlayerInteractionRing_142::owner,
              make_instance_ref(owner).to_number());
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 230);
    // The settings menu opens after the hints' events of its tick, which fade the hint in once more.
    tick({}, {{SettingsInputVariables_247::open_close, 1}});
    ASSERT_TRUE(on(group_settings_menu));
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 205);
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 230);
    tick();
    EXPECT_EQ(hint->blend_color.inverted_alpha(), 255);
    game->strings().set(GlobalString::tutorial, "Disabled");
    tick();
    EXPECT_TRUE(type_instances<ControlHint_197>(frame()).empty());  // gone at the end of the tick
}

// The three openers and what closes each overlay again. The player is the room load's.
class OverlayOpeners : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        if (HasFatalFailure())
            return;
        player = first_instance<Quobb_52>(frame());
        items = first_instance<InventoryIni_131>(frame());
        items->load_string("[Map of the Hollow]\nOn Use=Map\n[Apple]\nOn Use=Eat\n", false);
    }
    // Closes the overlay through what closes it, back to room play.
    void close(Frame3Group overlay)
    {
        if (overlay == group_inventory) {
            tick();
            tick({{InputVariables_50::inventory_pressed, 1}});
        }
        if (overlay == group_map_screen)
            tick();  // the quick map key released
        if (overlay == group_settings_menu)
            tick({}, {{SettingsInputVariables_247::open_close, 1}});
        ASSERT_TRUE(on(group_in_room_play));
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
        save_data().delete_group("Powers");  // nothing owned but what the case gives
        save_data().delete_group("Inventory");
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
        if (opens)
            close(c.opened);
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
