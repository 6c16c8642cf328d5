// Grey switches and items telling the scripts, warp symbols taking new frames, doors sinking open,
// danger sync blocks following the music, function triggers and the walk to a function, and the
// groups' switch-on events.
#include <gmock/gmock.h>

#include <cmath>

#include "engine/core/layer.h"
#include "engine/data/ini_object.h"
#include "engine/objects/layer_background.h"
#include "engine/objects/random.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_objects/room_objects_fixture.h"
#include "tests/support/test_picture.h"

namespace {

using testing::ElementsAre;

// Cases that run one group at a time and read what the scripts were told. heard() returns all hook
// calls since SetUp as one text, so an unchanged text means that a step told nothing new.
class SwitchesAndFunctions : public RoomObjectsTest {};

// The switch compares the player's distance on each axis and tells only changes: 9 and 13 px still
// press it, and 10 px to the side releases it. The last argument follows the angle: 1 for the 90
// degrees set here, 0 for the unturned switches of the next test.
TEST_F(SwitchesAndFunctions, AGreySwitchTellsItsPressAndReleaseOnce)
{
    struct Step {
        int player_x, player_y;
        const char* heard;
    } steps[] = {
        {100, 100, ""},
        {191, 187, "sprite_greyswitch_pressed g 1"},  // 9 and 13 away: inclusive
        {200, 200, "sprite_greyswitch_pressed g 1"},  // still pressed: told once
        {190, 200, "sprite_greyswitch_pressed g 1; sprite_greyswitch_released g 1"},
    };
    auto* grey_switch = place<GreySwitch_94>(200, 200);
    set_string(grey_switch, GreySwitch_94::identifier, "g");
    grey_switch->set_angle(90);
    for (const Step& step : steps) {
        put_player(step.player_x, step.player_y);
        run(group_grey_switches, &Frame3::events_grey_switches);
        EXPECT_EQ(heard(), step.heard) << step.player_x << "," << step.player_y;
    }
}

// One run makes a single call even if several switches go down in it, and the call carries the
// first one's identifier. Both are still marked as pressed, so the second is not told later as a
// new press.
TEST_F(SwitchesAndFunctions, TwoSwitchesPressedTogetherAreToldWithTheFirst)
{
    put_player(200, 200);
    for (const char* identifier : {"a", "b"}) {
        auto* grey_switch = place<GreySwitch_94>(200, 200);
        set_string(grey_switch, GreySwitch_94::identifier, identifier);
    }
    run(group_grey_switches, &Frame3::events_grey_switches);
    EXPECT_EQ(heard(), "sprite_greyswitch_pressed a 0");
    for (FrameObject* grey_switch : type_instances<GreySwitch_94>(frame()))
        EXPECT_EQ(value_of(grey_switch, GreySwitch_94::pressed), 1);
}

// The touch is remembered between runs. 9 px away on both axes counts, and the second run there
// stays silent; 10 px away ends the touch, so coming back is told again.
TEST_F(SwitchesAndFunctions, AnItemIsToldOncePerTouch)
{
    put_player(109, 91);
    auto* item = place<ItemSprite_129>(100, 100);
    set_string(item, ItemSprite_129::identifier, "Key");
    run(group_item_touch, &Frame3::events_item_touch);
    run(group_item_touch, &Frame3::events_item_touch);
    EXPECT_EQ(heard(), "sprite_item_touched Key");
    put_player(110, 100);
    run(group_item_touch, &Frame3::events_item_touch);
    put_player(100, 100);
    run(group_item_touch, &Frame3::events_item_touch);
    EXPECT_EQ(heard(), "sprite_item_touched Key; sprite_item_touched Key");
}

// Every 100 ticks each symbol takes a new frame in two draws, and each draw is made for every
// symbol before the next: with the seed 12345 the transparency flickers take the first two
// samples, the clamped frames the next two (both 18), and the frames below them the fifth and the
// sixth, 5828 / 1821 = 3 and 23405 / 1821 = 12.
TEST_F(SwitchesAndFunctions, TwoWarpSymbolsDrawTheirFramesEachDrawInTurn)
{
    put_player(100, 100);
    // The order of placing is the order of drawing: the first symbol gets the fifth sample and the
    // second the sixth.
    Active* first_symbol = place<WarpSymbol_174>(200, 200);
    Active* second_symbol = place<WarpSymbol_174>(300, 200);
    // The new frames are due only on every hundredth tick, so the count is set to one of them.
    frame().global_values->set(GlobalValue::ticks_in_room, 100);
    // Seeded directly before the run, after everything has been placed, so that no other draw can
    // shift the samples counted above.
    set_random_seed(12345);
    run(group_warp_symbols, &Frame3::events_warp_symbols);
    EXPECT_EQ(first_symbol->current_frame_index(), 3);
    EXPECT_EQ(second_symbol->current_frame_index(), 12);
}

// A room whose sprite list holds a door: the room load pastes it into the obstacle mask.
class DoorRoom : public RoomObjectsTest {
protected:
    // The door has to come from the room's sprite list rather than from place(), because it is the
    // room load that pastes it as an obstacle. The list is set in the constructor, before SetUp
    // loads the room.
    DoorRoom() { room.sprites = TestRoom::sprite_list({{"Door 0", 9, 7}}); }
};

// The frame is forced in each step, so the test visits the frames on both sides of the two changes
// without playing the animation. The state still reads Sinking at 34 and turns to Triggered at 35.
TEST_F(DoorRoom, ASinkingDoorSoundsAtFrameThreeAndOpensTheWayAtFrameThirtyFive)
{
    ASSERT_EQ(type_instances<Door_119>(frame()).size(), 1u);
    auto* door = first_instance<Door_119>(frame());
    EXPECT_EQ(door->get_animation(), 0);
    // The closed door accounts for the only paste in layer 2, so an empty list at the end means
    // that this one was removed.
    ASSERT_EQ(frame().layers[2]->background->pastes().size(), 1u);
    ASSERT_TRUE(door->overlaps_background()) << "the closed door is an obstacle";

    set_string(door, Door_119::state, "Sinking");
    struct Step {
        int frame;
        std::size_t sounds;
        const char* state;
    } steps[] = {{2, 0, "Sinking"}, {3, 1, "Sinking"}, {34, 1, "Sinking"}, {35, 1, "Triggered"}};
    for (const Step& step : steps) {
        door->force_frame(step.frame);
        run(group_doors, &Frame3::events_doors);
        EXPECT_EQ(sounds().size(), step.sounds) << "frame " << step.frame;
        EXPECT_EQ(string_of(door, Door_119::state), step.state) << "frame " << step.frame;
    }
    EXPECT_TRUE(frame().layers[2]->background->pastes().empty());
    EXPECT_FALSE(door->overlaps_background());
}

// Each block reads the track stored under its identifier in the song's group. An X in the current
// slice moves it up one frame a tick, another character moves it down: 0 to 1, 2, 3 and 5 to 4, 3,
// 2. From frame 3 up the block carries the cause Lava, below that none.
TEST_F(SwitchesAndFunctions, ADangerSyncBlockFollowsTheSliceOfItsTrack)
{
    INI& music = ini(MusicIni_19::type_id);
    set_string(&music, MusicIni_19::sync_source, "Song");
    music.write_string("Song", "rise", "X---");
    music.write_string("Song", "sink", "-X--");
    music.write_string("Song", "Length", "0");  // no finite slice: the first character counts
    auto* emitter = place<MusicEmitter_156>(0, 0);
    set_string(emitter, MusicEmitter_156::track, "Song");
    set_value(emitter, MusicEmitter_156::channel, 0);  // no channel: the position reads 0
    auto* rising = place<DangerSyncBlock_209>(100, 100);
    set_string(rising, DangerSyncBlock_209::identifier, "rise");
    auto* sinking = place<DangerSyncBlock_209>(200, 100);
    set_string(sinking, DangerSyncBlock_209::identifier, "sink");
    // Starts high so that sinking passes the limit of the deadly frames within the three ticks.
    sinking->force_frame(5);
    struct Tick {
        int rising_frame, sinking_frame;
        const char* rising_cause;
        const char* sinking_cause;
    } ticks[] = {{1, 4, "", "Lava"}, {2, 3, "", "Lava"}, {3, 2, "Lava", ""}};
    for (const Tick& tick : ticks) {
        run(group_danger_sync_blocks, &Frame3::events_danger_sync_blocks);
        EXPECT_EQ(rising->current_frame_index(), tick.rising_frame);
        EXPECT_EQ(sinking->current_frame_index(), tick.sinking_frame);
        EXPECT_EQ(string_of(rising, DangerSyncBlock_209::cause), tick.rising_cause);
        EXPECT_EQ(string_of(sinking, DangerSyncBlock_209::cause), tick.sinking_cause);
    }
    // The blocks share this one cell for their track, so after the run it holds the text of the
    // block that was walked last.
    EXPECT_EQ(frame().global_strings->get(GlobalString::scratch_text), "-X--") << "the last block's track";
}

// The track's characters divide the length evenly: four over 2000 make slices of 500. Position
// 1200 is 2.4 slices in, index 2, the X; 1600 is index 3; 2000 gives index 4, which the track does
// not have, and the block sinks.
TEST_F(SwitchesAndFunctions, TheSliceIndexOfThePlayPosition)
{
    struct Case {
        const char* track;
        double position, length;
        double step;
    } cases[] = {
        {"--X-", 1200, 2000, 1},   // slice 2
        {"--X-", 1600, 2000, -1},  // slice 3
        {"--X-", 2000, 2000, -1},  // past the end
        {"", 0, 0, -1},            // an empty track never rises
    };
    auto* block = place<DangerSyncBlock_209>(100, 100);
    frame().switch_on_object_group(group_danger_sync_blocks);  // as in a tick: a block is there
    for (const Case& c : cases) {
        // The three cells are the loop body's input: the track, the play position and the length.
        frame().global_strings->set(GlobalString::scratch_text, c.track);
        frame().global_values->set(GlobalValue::scratch_a, c.position);
        frame().global_values->set(GlobalValue::scratch_b, c.length);
        // Set to sinking before each case, so that a step of 1 must come from the slice read in
        // this case.
        set_value(block, DangerSyncBlock_209::frame_step, -1);
        frame().run_named_foreach_loop("Danger Sync Block", block);  // no emitter: the cells stay
        EXPECT_EQ(value_of(block, DangerSyncBlock_209::frame_step), c.step) << c.track << " at " << c.position;
    }
}

// Two groups work together here: the triggers' group decides whether a function is usable, and the
// keys' group starts and carries the walk. The player's state comes from the record and from
// values set by hand, not from a whole tick.
class FunctionKeys : public RoomObjectsTest {
protected:
    // Makes a trigger that already counts the player as inside, so no area check is needed first.
    // An empty body lets any body use it.
    Function_139* trigger(int x, int y, const std::string& body = "")
    {
        auto* function = place<Function_139>(x, y);
        set_string(function, Function_139::mode, "Trigger");
        set_string(function, Function_139::body, body);
        set_string(function, Function_139::identifier, "f1");
        set_value(function, Function_139::player_inside, 1);
        set_value(function, Function_139::checked, 1);  // its first check ran
        return function;
    }
    // The triggers' and the function keys' groups on their own, the triggers' switched on by its
    // event of every tick.
    void tick()
    {
        // The triggers go first, because a function found usable here must be seen by the keys in
        // the same tick. The keys' group is not switched on here; the tests read its flag to see
        // whether a walk is going on.
        frame().switch_on_object_group(group_function_triggers);
        frame().run_group(group_function_triggers, &Frame3::events_function_triggers);
        frame().run_group(group_function_keys, &Frame3::events_function_keys);
    }
};

// What counts is the body named in the player record, not the object in the room: the character
// stands there even in the last case, where the record says Ball. An empty need matches both
// names.
TEST_F(FunctionKeys, ATriggerIsUsableOnlyByTheBodyItNames)
{
    struct Case {
        const char* needs;
        const char* body;
        double usable;
    } cases[] = {{"", "Quobb", 1}, {"Ball", "Quobb", 0}, {"Quobb", "Quobb", 1}, {"", "Ball", 1}};
    for (const Case& c : cases) {
        Quobb_52* quobb = put_player(100, 100);  // the passes between the cases let it fall
        set_value(quobb, Quobb_52::on_level, 1);  // standing
        Function_139* function = trigger(100, 100, c.needs);
        set_string(record(), CommonPlayerVariablesResettedOnDeath_69::body, c.body);
        tick();
        EXPECT_EQ(value_of(function, Function_139::usable), c.usable) << c.needs << " for " << c.body;
        // The function is queued and the pass removes it, so that each case has a single trigger.
        function->destroy();
        game->pass();
    }
}

// A walk of 9.75 ticks places the character at 100 + 13 * n / 9.75 for n from 0 to 9. The last
// placement is 13 * 9 / 9.75 = 12 px along the way, so it ends at 112 and not on the spot at 113.
TEST_F(FunctionKeys, TheCharacterWalksToTheSpotAndTheScriptsHearTheKeypress)
{
    Quobb_52* quobb = put_player(100, 100);
    set_value(quobb, Quobb_52::on_level, 1);
    set_string(record(), CommonPlayerVariablesResettedOnDeath_69::body, "Quobb");
    Function_139* function = trigger(113, 100);  // 13 px away: a walk of 13 x 0.75 ticks
    // Opposite to the way to the spot, which lies to the right, so the facing checked at the end
    // can only be the function's.
    set_value(function, Function_139::facing, -1);
    press_select(true);
    tick();
    EXPECT_FALSE(frame().flag_is_set(group_character)) << "the player's own groups stop during the walk";
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::function_walk_ticks), 13 * 0.75);
    EXPECT_EQ(quobb->x, 100) << "placed at the start of the way";
    // Select is released after one tick: the walk must go on by itself, and the scripts must hear
    // one keypress and no more.
    press_select(false);
    int ticks = 1;
    // The keys' group stays on for as long as the walk lasts. The limit of 50 turns a walk that
    // never ends into a failed count.
    while (frame().flag_is_set(group_function_keys) && ticks < 50) {
        tick();
        ++ticks;
    }
    EXPECT_EQ(ticks, 10) << "ten placements, at 0 to 9 of 9.75 parts of the way";
    EXPECT_EQ(quobb->x, 112);
    EXPECT_EQ(heard(), "function_keypress f1");
    EXPECT_TRUE(frame().flag_is_set(group_character));
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::facing), -1) << "the function's facing";
    EXPECT_EQ(as_active(quobb)->get_animation(), 11);
}

// Apart from the death all conditions for a use are met: the character stands inside the trigger
// and Select is pressed. Both groups must be off afterwards, although tick() begins with the
// triggers' switch-on event.
TEST_F(FunctionKeys, NothingCanBeUsedWhileThePlayerDies)
{
    call("f.game_trigger_death('Lava', 100)");
    Quobb_52* quobb = put_player(100, 100);
    set_value(quobb, Quobb_52::on_level, 1);
    Function_139* function = trigger(100, 100);
    press_select(true);
    tick();
    EXPECT_EQ(value_of(function, Function_139::usable), 0);
    EXPECT_FALSE(frame().flag_is_set(group_function_keys));
    EXPECT_FALSE(frame().flag_is_set(group_function_triggers));
}

// A room whose save names neither body: there is no player. The player is looked up only when
// Select is pressed at a usable trigger; then the missing one is reported and no walk starts.
class FunctionKeysWithoutAPlayer : public FunctionKeys {
protected:
    FunctionKeysWithoutAPlayer() { start.body = "Nobody"; }
};

TEST_F(FunctionKeysWithoutAPlayer, OnlySelectAtAUsableTriggerLooksForThePlayer)
{
    // With a player in the room the second half could not report a missing one, so this is checked
    // first.
    ASSERT_EQ(player(), nullptr);
    trigger(100, 100);
    // Reading the captured text also ends the capture, so each of the two ticks needs one of its
    // own. The first shows that a usable trigger alone looks up no player.
    testing::internal::CaptureStdout();
    tick();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    press_select(true);
    testing::internal::CaptureStdout();
    tick();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Fatal error: invalid instance count\n");
    EXPECT_FALSE(frame().flag_is_set(group_function_keys));
}

// The room starts without orbs, so the first call must leave the group off, and the same call
// works once an orb is placed. The triggers' group is the exception that is switched on
// regardless.
TEST_F(SwitchesAndFunctions, AnObjectGroupIsSwitchedOnOnlyWhileItsTypeHasAnInstance)
{
    frame().switch_on_object_group(group_orbs);
    EXPECT_FALSE(frame().flag_is_set(group_orbs));
    place<Orb_70>(10, 10);
    frame().switch_on_object_group(group_orbs);
    EXPECT_TRUE(frame().flag_is_set(group_orbs));
    frame().switch_on_object_group(group_function_triggers);
    EXPECT_TRUE(frame().flag_is_set(group_function_triggers)) << "the triggers need no instance";
}

TEST_F(SwitchesAndFunctions, ARungBellSwingsWhileItIsTheOnlyBellWithItsStriker)
{
    // The swing's state lives in this object and not in the bell, so one has to exist; it is
    // placed only if the room has none yet.
    if (type_instances<CrossRoomConstantsAndVariablesResettedOnDeath_112>(frame()).empty())
        place<CrossRoomConstantsAndVariablesResettedOnDeath_112>(0, 0);
    FrameObject* ring = &first(CrossRoomConstantsAndVariablesResettedOnDeath_112::type_id);
    // The rung bell is found by its identifier, so bell and striker below carry the same one. The
    // other values start the ring from rest, with the striker at 225 degrees.
    set_string(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::rung_bell, "b");
    set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing, 0);
    set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock, 0);
    set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed, 0);
    set_value(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle, 225);
    auto* bell = place<Bell_93>(100, 100);
    auto* striker = place<BellHitDevice_159>(100, 100);
    set_string(bell, Bell_93::identifier, "b");
    set_string(striker, BellHitDevice_159::identifier, "b");
    // The swing begins on the 70th tick and not before: it starts at 1440 and loses one in that
    // tick, so a reading of 1439 means that exactly one tick of it has run.
    for (int tick = 0; tick < 70; ++tick)
        frame().bell_swing_events();
    EXPECT_EQ(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock), 70);
    EXPECT_EQ(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing), 1439)
        << "the swing starts at 1440 and decays in the same tick";
    // In the first tick of the swing the phase is one degree: 1439 / 50 = 28.78, times the sine of
    // 1 degree, gives an angle of about 0.502.
    EXPECT_NEAR(bell->get_angle(), 1439 / 50.0 * std::sin(1.0 * 3.14159265358979 / 180), 1e-3);
    // The stored striker angle may leave the range of one turn, while the object's angle is
    // expected within 0 to 360. Taking off whole turns with floor also covers negative values: -10
    // becomes 350.
    EXPECT_NEAR(
        striker->get_angle(),
        value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle) -
            360 * std::floor(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle) / 360),
        1e-3);

    // Carries the same identifier, so the rung bell is no longer unique. The angles then stop
    // changing, but the clock still counts this tick.
    auto* second_bell = place<Bell_93>(200, 100);
    set_string(second_bell, Bell_93::identifier, "b");
    const double resting = bell->get_angle();
    frame().bell_swing_events();
    EXPECT_EQ(bell->get_angle(), resting) << "two bells: neither swings";
    EXPECT_EQ(value_of(ring, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock), 71) << "the clock runs on";
}

}  // namespace
