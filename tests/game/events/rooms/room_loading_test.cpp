// Room loading as a whole: a load after a change of room keeps the player, one after a death makes
// the player anew where the save data say; the old room's sounds, objects and pictures go; a
// pending script delay is dropped; the load runs at a high frame rate. Then room leaving and the
// script delay.
#include <gmock/gmock.h>

#include <string>

#include "engine/core/game_manager.h"
#include "engine/core/layer.h"
#include "engine/data/ini_object.h"
#include "engine/objects/instance_ref.h"
#include "engine/objects/layer_background.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_object_types.h"
#include "game/objects/object_type_list.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_name.h"

namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::Not;

// A room in play that has no neighbour, with an orb and a checkpoint: leaving it by an edge loads it
// again.
class RoomLoading : public RoomPlayTest {
protected:
    RoomLoading()
    {
        room.sprites = TestRoom::sprite_list({{"Orb 1", 5, 10}, {"Checkpoint 1", 8, 15}});
    }
    // Passes until running play has started again (at most one load's worth and a few more).
    void until_playing() { ASSERT_TRUE(play()); }
    FrameObject* room_state() { return first_instance<FrameVariables_57>(frame()); }
};

TEST_F(RoomLoading, AChangeOfRoomKeepsThePlayerAndItsRecords)
{
    FrameObject* body = player();
    FrameObject* records = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame());
    ASSERT_TRUE(leave_by_the_right());
    bool placed = false;
    for (int pass = 0; pass < 8; ++pass) {
        game->pass();
        placed = placed || frame().group_flags[group_place_player];
    }
    EXPECT_FALSE(placed);
    EXPECT_TRUE(frame().flag_is_set(group_running_game));
    EXPECT_EQ(player(), body);
    EXPECT_EQ(first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame()), records);
}

TEST_F(RoomLoading, AfterADeathThePlayerIsMadeAnewAndTheTwilightEnds)
{
    // The body's identity, not its address: a new body may take the old one's memory.
    const double body = make_instance_ref(player()).to_number();
    call("f.twilight_enter(100)");
    game->pass();
    ASSERT_FALSE(type_instances<TwilightSight_169>(frame()).empty());
    ASSERT_TRUE(frame().flag_is_set(group_twilight));
    call("f.game_trigger_death()");
    for (int pass = 0; pass < 300 && value_of(room_state(), FrameVariables_57::room_after_death) == 0; ++pass)
        game->pass();
    ASSERT_EQ(value_of(room_state(), FrameVariables_57::room_after_death), 1);
    until_playing();
    EXPECT_EQ(instance_from_number(body), nullptr) << "the old body is gone";
    EXPECT_NE(player(), nullptr);
    EXPECT_TRUE(type_instances<TwilightSight_169>(frame()).empty());
    EXPECT_FALSE(frame().flag_is_set(group_twilight));
    EXPECT_EQ(value_of(room_state(), FrameVariables_57::room_after_death), 0) << "the blackout clears it";
}

// A new game whose save names tile 10 and a facing: the first load places the player.
class StartPlacement : public RoomPlayTest, public testing::WithParamInterface<int> {
protected:
    StartPlacement()
    {
        start_in_set_up = false;
        start.x = -31 + 10 * 32 + 16 + 8 * GetParam();
        start.facing = GetParam();
    }
};

TEST_P(StartPlacement, ThePlayerStartsBesideTheSavedCellsMiddleTowardsItsFacing)
{
    const int facing = GetParam();
    start_game();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(ini(Savedata_85::type_id).read_current_number("X Position", -1), 10);
    game->pass();  // the player is placed in the second pass
    ASSERT_NE(player(), nullptr);
    EXPECT_EQ(player()->x, -31 + 10 * 32 + 16 + 8 * facing);
    EXPECT_EQ(value_of(first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame()),
                       CommonPlayerVariablesResettedOnDeath_69::facing),
              facing);
}

INSTANTIATE_TEST_SUITE_P(Facings, StartPlacement, testing::Values(-1, 1),
                         [](const auto& info) { return info.param < 0 ? std::string("Left") : std::string("Right"); });

TEST_F(RoomLoading, TheFirstPassStopsTheSoundsMarkedToStopAndAnyScriptDelay)
{
    spy_on_script_hooks();
    ASSERT_TRUE(leave_by_the_right());
    // Emitters as the old room leaves them, made after its last tick of running play.
    FrameObject* by_trigger_2 = place<SFXEmitter_153>(0, 0);
    FrameObject* by_trigger_3 = place<MusicEmitter_156>(0, 0);
    FrameObject* on_death = place<SFXEmitter_153>(0, 0);
    set_string(by_trigger_2, SFXEmitter_153::stop_trigger_0, "Load Room");
    set_string(by_trigger_3, MusicEmitter_156::stop_trigger_1, "Load Room");
    set_string(on_death, SFXEmitter_153::stop_trigger_0, "Death");
    call("f.utility_delay(3)");
    game->pass();
    EXPECT_EQ(value_of(by_trigger_2, SFXEmitter_153::stop_request), 1);
    EXPECT_EQ(value_of(by_trigger_3, MusicEmitter_156::stop_request), 1);
    EXPECT_EQ(value_of(on_death, SFXEmitter_153::stop_request), 0);
    EXPECT_EQ(game->manager().fps_limiter.limit, 1000) << "no waits between the passes of a load";
    until_playing();
    for (int pass = 0; pass < 5; ++pass)
        game->pass();
    EXPECT_THAT(script_hooks(), Not(Contains("utility_delay_callback")));
    EXPECT_EQ(game->manager().fps_limiter.limit, game->values().get(GlobalValue::play_frame_rate));
}

TEST_F(RoomLoading, TheCleanUpRemovesTheOldRoom)
{
    ASSERT_FALSE(type_instances<Orb_70>(frame()).empty()) << "the room has an orb";
    ASSERT_FALSE(type_instances<Checkpoint_100>(frame()).empty()) << "and a checkpoint";
    place<GlowSmokeEffect_55>(0, 0);  // an effect belongs to its room (room_bound 1) unless made otherwise
    FrameObject* lasting_glow = place<GlowSmokeEffect_55>(0, 0);
    set_value(lasting_glow, GlowSmokeEffect_55::room_bound, 0);
    FrameObject* fairy = place<Fairy_115>(5, 5);
    ASSERT_TRUE(leave_by_the_right());
    for (int pass = 0; pass < 3; ++pass)
        game->pass();  // the clean-up runs in the third pass and its objects go at its end
    EXPECT_TRUE(type_instances<Orb_70>(frame()).empty());
    EXPECT_TRUE(type_instances<Checkpoint_100>(frame()).empty());
    EXPECT_TRUE(type_instances<ItemSprite_129>(frame()).empty());
    EXPECT_THAT(type_instances<GlowSmokeEffect_55>(frame()), ElementsAre(lasting_glow));
    EXPECT_EQ(fairy->x, player()->x);
    EXPECT_EQ(fairy->y, player()->y);
    EXPECT_EQ(fairy->blend_color.inverted_alpha(), 255);
    for (int layer : {2, 4, 6}) {
        LayerBackground* background = frame().layer_at(layer)->background.get();
        EXPECT_TRUE(!background || background->pastes().empty()) << "layer " << layer;
    }
}

// Whatever a room made, and whatever its objects made in play, goes with it: one instance of every
// room object type is left standing when the room loads again. Only a knite's shot stays, to fly
// on until it has left the frame.
TEST_F(RoomLoading, TheCleanUpRemovesEveryRoomObjectTypeButTheKnitesShots)
{
    // Types that a room makes which an older, shorter list let live on into the next room.
    for (int made_by_rooms : {Popcorn_202::type_id, DODUDOZUV_213::type_id, LAZAMAZK_252::type_id,
                              LAZAKILLSPOT_253::type_id, LAZA_254::type_id, DangerSyncBlock_209::type_id,
                              Minimap_193::type_id, SyncSensor_208::type_id, ItemSprite_129::type_id,
                              Object_62::type_id})
        EXPECT_TRUE(is_room_object_type(made_by_rooms)) << made_by_rooms;
    until_playing();
    int placed = 0;
    for (const ObjectTypeEntry& type : object_type_list()) {
        if (!is_room_object_type(type.type_id))
            continue;
        frame().add_created_instance(type.construct(0, 0), 2);
        ++placed;
    }
    EXPECT_EQ(placed + 1, int(room_object_types.size())) << "every listed type is a type of the game";
    ASSERT_TRUE(leave_by_the_right());
    for (int pass = 0; pass < 3; ++pass)
        game->pass();
    for (const RoomObjectType& type : room_object_types) {
        if (type.type_id == 0)
            continue;
        EXPECT_EQ(frame().instances_of(type.type_id).size(), type.type_id == LAZA_254::type_id ? 1u : 0u)
            << "type id " << type.type_id;
        EXPECT_EQ(type.goes_by_itself, type.type_id == LAZA_254::type_id) << "type id " << type.type_id;
    }
}

// Room leaving: the side the player left by puts it on the opposite edge of the next room.
struct LeavingCase {
    const char* side;
    int from_x, from_y;  // where the character stands, its speed taking it over the edge
    double speed_x, speed_y;
    int x, y;            // where the room leaving puts it
};

class RoomLeaving : public RoomPlayTest, public testing::WithParamInterface<LeavingCase> {
protected:
    RoomLeaving() { room = TestRoom{}; }
};

TEST_P(RoomLeaving, PutsThePlayerOnTheEntryEdgeAndStartsTheLoading)
{
    const LeavingCase& c = GetParam();
    spy_on_script_hooks();
    FrameObject* body = player();
    body->set_position(c.from_x, c.from_y);
    set_value(body, Quobb_52::speed_x, c.speed_x);
    set_value(body, Quobb_52::speed_y, c.speed_y);
    game->pass();
    EXPECT_EQ(body->x, c.x);
    EXPECT_EQ(body->y, c.y);
    EXPECT_FALSE(body->visible) << "shown again once the next room has loaded";
    EXPECT_TRUE(first_instance<Blackout_147>(frame())->visible);
    EXPECT_FALSE(frame().flag_is_set(group_room_leaving));
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
    ASSERT_FALSE(script_hooks().empty());
    EXPECT_EQ(script_hooks().back(), std::string("room_leaving ") + c.side);
}

INSTANTIATE_TEST_SUITE_P(Sides, RoomLeaving,
                         testing::Values(LeavingCase{"Left", 1, 300, -200, 0, 930, 300},
                                         LeavingCase{"Right", 929, 300, 200, 0, 0, 300},
                                         LeavingCase{"Top", 500, 1, 0, -900, 500, 524},
                                         LeavingCase{"Bottom", 500, 523, 0, 900, 500, 0}),
                         [](const auto& info) { return std::string(info.param.side); });

// A side the movement never writes leaves the player where it is: the room leaving run on its own,
// with the side text set.
TEST_F(RoomLoading, AnUnknownSideLeavesThePlayerWhereItIs)
{
    spy_on_script_hooks();
    FrameObject* body = player();
    body->set_position(500, 300);
    set_string(room_state(), FrameVariables_57::left_by_side, "Sideways");
    frame().activate_group(group_room_leaving);
    frame().run_group(group_room_leaving, &Frame3::events_room_leaving);
    EXPECT_EQ(body->x, 500);
    EXPECT_EQ(body->y, 300);
    EXPECT_FALSE(body->visible);
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
    EXPECT_EQ(script_hooks().back(), "room_leaving Sideways");
}

// The script delay: the hook is called once, on the tick on which the count is 0.
class ScriptDelay : public RoomPlayTest {
protected:
    // The passes from now until the hook is heard (0 when it is heard in the first), -1 when not
    // within 20.
    int passes_until_called_back()
    {
        const std::size_t heard = script_hooks().size();
        for (int pass = 0; pass < 20; ++pass) {
            game->pass();
            if (script_hooks().size() > heard)
                return pass;
        }
        return -1;
    }
};

TEST_F(ScriptDelay, CallsBackOnceWhenItsCountReachesZero)
{
    spy_on_script_hooks();
    for (int delay : {0, 1, 4}) {
        SCOPED_TRACE(delay);
        EXPECT_EQ(call("f.utility_delay(" + std::to_string(delay) + ")"), "True");
        EXPECT_EQ(passes_until_called_back(), delay);
        EXPECT_EQ(script_hooks().back(), "utility_delay_callback");
        EXPECT_EQ(value_of(first_instance<FrameVariables_57>(frame()), FrameVariables_57::script_delay_ticks), -1);
        EXPECT_EQ(passes_until_called_back(), -1) << "once";
    }
}

TEST_F(ScriptDelay, AScriptMaySetItAgainInItsCallBack)
{
    spy_on_script_hooks();
    ASSERT_TRUE(exec_python("delays_set = 0\n"
                            "heard_before_delay = script_call\n"
                            "def script_call(name, *arguments):\n"
                            "    global delays_set\n"
                            "    if name == 'utility_delay_callback' and delays_set == 0:\n"
                            "        delays_set = 1\n"
                            "        f.utility_delay_cancel()\n"
                            "        f.utility_delay(2)\n"
                            "    heard_before_delay(name, *arguments)\n"));
    call("f.utility_delay(0)");
    EXPECT_EQ(passes_until_called_back(), 0);
    // Counted from 2 less the 1 of the same tick.
    EXPECT_EQ(passes_until_called_back(), 1);
    EXPECT_THAT(script_hooks(), ElementsAre("utility_delay_callback", "utility_delay_callback"));
}

}  // namespace
