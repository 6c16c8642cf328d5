// Orbs taken and grown back, save points that save the game, bouncy rings, checkpoints, the ring
// nearest the player and the drawing place of new room objects.
#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/layer.h"
#include "engine/data/ini_object.h"
#include "engine/objects/instance_ref.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/qualifier_values.h"
#include "tests/game/events/room_objects/room_objects_fixture.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Cases with the character as the player. They drive one object group or one loop body directly
// instead of a whole tick, so the values they check come from that code alone. Where the body
// belongs to a group, the test switches that group on first, since nothing else has done so
// outside run().
class RoomObjects : public RoomObjectsTest {};

// The sign of presence tells the outcome: a newly placed orb holds -150, which counts as fully
// grown, and being taken sets 150. Reach is the straight distance and the limit is exclusive, so
// 24 px to the side is too far, while 23 and 6 give the root of 565 and are in.
TEST_F(RoomObjects, AGrownOrbIsTakenWithinTwentyFourPixels)
{
    struct Case {
        const char* name;
        int dx, dy;
        bool taken;
    } cases[] = {
        {"23 and 6 away: 23.77", 23, 6, true},
        {"24 away: not strictly closer", 24, 0, false},
        {"on the orb", 0, 0, true},
    };
    Quobb_52* quobb = put_player(300, 200);
    for (const Case& c : cases) {
        Orb_70* orb = place<Orb_70>(300 + c.dx, 200 + c.dy);
        // This has to follow the placing, because the switch-on event works only while the group's
        // type has an instance.
        frame().switch_on_object_group(group_orbs);
        // Direction 4 is what the record must later show as kind 3. The 77 is the power handed
        // over as the charge.
        orb->set_direction(4);
        set_value(orb, Orb_70::power_ticks, 77);
        // Cleared for each case, or the 77 of an earlier orb would still stand in the record when
        // an orb out of reach is checked.
        set_value(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge, 0);
        // The result is true for the orb out of reach as well, so it says nothing about taking;
        // only presence and the record tell that.
        EXPECT_TRUE(frame().run_named_foreach_loop("Grab Orb", orb));
        EXPECT_EQ(value_of(orb, Orb_70::presence), c.taken ? 150 : -150) << c.name;
        EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), c.taken ? 77 : 0) << c.name;
        if (c.taken) {
            EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_kind), 3)
                << c.name << ": the kind is the direction minus 1";
        }
        // No pass follows, so the orb is merely queued. The next case is unaffected, because the
        // loop body is handed its own new orb.
        orb->destroy();
    }
    EXPECT_THAT(sounds(), ElementsAre("Orb Pickup", "Orb Pickup"));
    EXPECT_EQ(quobb->blend_color.a, 255);
}

// The transform tick leaves the character and the ball in the room together. In that state an orb
// directly on the character must stay grown, with presence still at -150.
TEST_F(RoomObjects, NoOrbIsTakenWithTwoPlayerBodies)
{
    put_player(300, 200);
    Orb_70* orb = place<Orb_70>(300, 200);
    // The orb is already in reach here, so the check at the end covers the whole event list of
    // this tick as well as the direct call below.
    transform_tick();
    // Switched on anew, as the orb group turns itself off at the end of its own run.
    frame().switch_on_object_group(group_orbs);
    frame().run_named_foreach_loop("Grab Orb", orb);
    EXPECT_EQ(value_of(orb, Orb_70::presence), -150);
}

// Presence falls by one a run. The first run takes the orb at 150 and counts it down to 149, so
// after 195 runs it stands at 150 - 195 = -45, and run 196 takes it again, well before it is
// full-grown at -150.
TEST_F(RoomObjects, ATakenOrbCanBeTakenAgainAfterOneHundredNinetyFiveTicks)
{
    put_player(300, 200);
    Orb_70* orb = place<Orb_70>(300, 200);
    run(group_orbs, &Frame3::events_orbs);
    // Taking and the first countdown happen in the same run, hence 149 and not 150. The loop below
    // recognises the next taking by this same value, so the test stops here if it is wrong.
    ASSERT_EQ(value_of(orb, Orb_70::presence), 149);
    EXPECT_EQ(orb->x_scale, 0) << "invisible right after it was taken";
    EXPECT_FALSE(frame().group_is_on(group_orbs)) << "the group switches itself off";
    // Moves presence on from 149; without this run the loop's condition would be false at once and
    // no waiting would take place.
    run(group_orbs, &Frame3::events_orbs);
    int ticks = 2;
    // The limit of 400 ends the test with a failed count instead of an endless loop if the orb is
    // never taken again.
    while (value_of(orb, Orb_70::presence) != 149 && ticks < 400) {
        run(group_orbs, &Frame3::events_orbs);
        ++ticks;
        // By now presence has come down from 150 to 0, and the orb is still invisible: its growth
        // belongs to the negative half of the range.
        if (ticks == 150) {
            EXPECT_EQ(orb->x_scale, 0);
        }
    }
    EXPECT_EQ(ticks, 196) << "taken again in tick 195 after the first";
}

// The character starts at (400, 300), about 141 px from the orb, so nothing takes it on the way.
// Counting from 150 to -150 in steps of one needs exactly 300 runs.
TEST_F(RoomObjects, AnOrbLeftAloneGrowsToFullSizeInThreeHundredTicks)
{
    Orb_70* orb = place<Orb_70>(300, 200);
    set_value(orb, Orb_70::presence, 150);
    for (int tick = 0; tick < 300; ++tick)
        run(group_orbs, &Frame3::events_orbs);
    EXPECT_EQ(value_of(orb, Orb_70::presence), -150);
    EXPECT_DOUBLE_EQ(orb->x_scale, 1);
    // One run beyond full growth, where the size is no longer exactly 1 and only a lower bound can
    // be checked.
    run(group_orbs, &Frame3::events_orbs);
    EXPECT_GE(orb->x_scale, 0.98) << "a grown orb's size wanders by 0.02 at most";
}

// The invisibility is kept in fade_ticks of the character's companion object, not in the character
// itself. Taking an orb sets it from 120 straight to 0 instead of letting it run out.
TEST_F(RoomObjects, AnOrbEndsTheCharactersInvisibility)
{
    put_player(300, 200);
    FrameObject* companion = &first(QuobbAdditionalValues_123::type_id);
    set_value(companion, QuobbAdditionalValues_123::fade_ticks, 120);
    Orb_70* orb = place<Orb_70>(300, 200);
    frame().switch_on_object_group(group_orbs);
    frame().run_named_foreach_loop("Grab Orb", orb);
    EXPECT_EQ(value_of(orb, Orb_70::presence), 150);
    EXPECT_EQ(value_of(companion, QuobbAdditionalValues_123::fade_ticks), 0);
}

class BallRoomObjects : public BallRoomObjectsTest {};

// The ball has no companion of the character: the orb's power goes to the player record and
// nothing reports a missing instance.
TEST_F(BallRoomObjects, TheBallTakesAnOrbWithoutLookingForTheCharactersCompanion)
{
    // The precondition of the whole test: with a companion in the room, the silent output below
    // would prove nothing.
    ASSERT_TRUE(type_instances<QuobbAdditionalValues_123>(frame()).empty());
    put_player<Ball_53>(300, 200);
    // 10 and 5 px away, about 11.2 in a straight line and so within reach.
    Orb_70* orb = place<Orb_70>(310, 205);
    set_value(orb, Orb_70::power_ticks, 77);
    frame().switch_on_object_group(group_orbs);
    // The capture begins after the switch-on, so that only what the loop body prints is judged. A
    // lookup that finds no instance would show up here as text.
    testing::internal::CaptureStdout();
    frame().run_named_foreach_loop("Grab Orb", orb);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(value_of(orb, Orb_70::presence), 150);
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), 77);
}

// big_splash_armed is a latch: an entry spends it (1 to 0) and a tick away from the surface arms
// it again. That is why staying at 4 px makes no second splash, while going down to 16 and back to
// 4 does.
TEST_F(BallRoomObjects, OneBigSplashPerEntryIntoAWaterSurface)
{
    auto* water = place<WaterObjects_73>(300, 200);
    water->set_direction(2);
    water->set_animation(12);
    FrameObject* latch = &first(FrameVariables_57::type_id);
    set_value(latch, FrameVariables_57::big_splash_armed, 1);
    Ball_53* ball = put_player<Ball_53>(water->x + 4, water->y + 4);
    // The splash counts are running totals, since no pass removes the effects between the steps.
    // The latch is the value after the step's run.
    struct Step {
        const char* name;
        int ball_dy;  // below the surface's top
        bool dying;   // from this step on
        std::size_t splashes;
        double latch;
    } steps[] = {
        {"entering", 4, false, 1, 0},
        {"staying", 4, false, 1, 0},
        {"16 below the top: not at the surface", 16, false, 1, 1},
        {"entering again", 4, false, 2, 0},
        {"16 below the top again", 16, false, 2, 1},
        {"entering while dying", 4, true, 2, 1},
    };
    for (const Step& step : steps) {
        ball->set_y(water->y + step.ball_dy);
        // Death is triggered just once, when its group is not on yet. In the dying step the ball
        // is at the surface with the latch armed, and both stay as they were: no third effect, and
        // the latch is not spent.
        if (step.dying && !frame().flag_is_set(group_death))
            call("f.game_trigger_death('Lava', 100)");
        run(group_water, &Frame3::events_water);
        EXPECT_EQ(type_instances<OneshotEffect_74>(frame()).size(), step.splashes) << step.name;
        EXPECT_EQ(value_of(latch, FrameVariables_57::big_splash_armed), step.latch) << step.name;
    }
    EXPECT_THAT(sounds(), ElementsAre("Water Splash Big", "Water Splash Big"));
}

// A room in play at 4,7, the player facing left, saving into the slot "Slot Test".
class SavePoints : public RoomObjectsTest {
protected:
    // Set in the constructor because the test framework calls SetUp only afterwards, and SetUp
    // puts the room in play.
    SavePoints() { start.room_x = 4, start.room_y = 7; }
    void SetUp() override
    {
        RoomObjectsTest::SetUp();
        // A fatal failure in the base SetUp merely returns from that function. Without this check
        // the lines below would reach for objects of a room that never started.
        if (HasFatalFailure())
            return;
        set_value(record(), CommonPlayerVariablesResettedOnDeath_69::facing, -1);
        // The slot's name becomes the file name that slot_file() reads, so the two must stay the
        // same.
        frame().global_strings->set(GlobalString::save_name, "Slot Test");
    }
    // Makes a usable save point. The column and row are what the save writes as X and Y Position;
    // they are set by hand and need not agree with the pixel position, as with 12 and 9 for a
    // point at (400, 300).
    SavePoint_120* save_point(int x, int y, int column, int row)
    {
        auto* made = place<SavePoint_120>(x, y);
        set_value(made, SavePoint_120::ready, 1);
        set_value(made, SavePoint_120::column, column);
        set_value(made, SavePoint_120::row, row);
        return made;
    }
    // The whole text of the slot's file. If the file does not exist, the stream fails to open and
    // the result is empty, which is how the cases recognise that nothing was saved.
    std::string slot_file()
    {
        std::ifstream in(frame().global_strings->get(GlobalString::save_folder) + "/Slot Test.ini");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
};

// A save needs three things at once: the player within 32 px, a point that is still ready, and
// Select pressed. Each failing case takes away just one of them.
TEST_F(SavePoints, SelectInTheAreaOfAnUsableSavePointSavesTheGame)
{
    struct Case {
        const char* name;
        int player_dx;
        bool usable, select;
        bool saves;
    } cases[] = {
        {"32 beside it", 32, true, true, true},
        {"33 beside it: outside", 33, true, true, false},
        {"a used save point", 0, false, true, false},
        {"no Select", 0, true, false, false},
    };
    for (const Case& c : cases) {
        // Removes what an earlier case saved, or its text would pass for a save of this one. A
        // file that is not there is no error.
        std::filesystem::remove(frame().global_strings->get(GlobalString::save_folder) + "/Slot Test.ini");
        SavePoint_120* point = save_point(400, 300, 12, 9);
        set_value(point, SavePoint_120::ready, c.usable ? 1 : 0);
        put_player(400 + c.player_dx, 300);
        press_select(c.select);
        run(group_save_points, &Frame3::events_save_points);
        // Ready ends at 0 either because the save has used the point up or because it was used
        // from the start; a point that could save but did not keeps its 1.
        EXPECT_EQ(value_of(point, SavePoint_120::ready), c.saves || !c.usable ? 0 : 1) << c.name;
        if (c.saves) {
            EXPECT_THAT(slot_file(), HasSubstr("X Position=12")) << c.name;
            EXPECT_THAT(slot_file(), HasSubstr("Y Position=9")) << c.name;
            EXPECT_THAT(slot_file(), HasSubstr("X Room=4")) << c.name;
            EXPECT_THAT(slot_file(), HasSubstr("Y Room=7")) << c.name;
            EXPECT_THAT(slot_file(), HasSubstr("Direction=-1")) << c.name;
            EXPECT_THAT(sounds(), ElementsAre("Save")) << c.name;
        } else {
            EXPECT_THAT(slot_file(), IsEmpty()) << c.name;
        }
        point->destroy();
        // The pass carries out the queued destruction, so that the next case has a single save
        // point. It also runs a tick of the game, which is why the player and Select are set
        // afresh in each case.
        game->pass();
    }
}

// Both points are 10 px from the player, so one press reaches both. Each loses its ready value,
// but the file gets the column of the point placed first, 1 and not 3.
TEST_F(SavePoints, TwoSavePointsInReachAreBothUsedWithTheFirstOnesPlace)
{
    put_player(400, 300);
    // The room already holds effects of this type, so the checks below compare with this count
    // instead of with zero.
    const std::size_t flashes = type_instances<NonTimeEffect_190>(frame()).size();  // the player's arrival
    frame().global_strings->set(GlobalString::tutorial, "Disabled");
    SavePoint_120* first = save_point(390, 300, 1, 2);
    SavePoint_120* second = save_point(410, 300, 3, 4);
    press_select(true);
    run(group_save_points, &Frame3::events_save_points);
    EXPECT_EQ(value_of(first, SavePoint_120::ready), 0);
    EXPECT_EQ(value_of(second, SavePoint_120::ready), 0);
    EXPECT_THAT(slot_file(), HasSubstr("X Position=1"));
    EXPECT_EQ(type_instances<NonTimeEffect_190>(frame()).size(), flashes) << "no tutorial confirmation";
    frame().global_strings->set(GlobalString::tutorial, "Enabled");
    // Only the first point is made ready again while the second stays used. The run therefore
    // saves at one point, and the tutorial's confirmation adds exactly one effect.
    set_value(first, SavePoint_120::ready, 1);
    run(group_save_points, &Frame3::events_save_points);
    EXPECT_EQ(type_instances<NonTimeEffect_190>(frame()).size(), flashes + 1);
}

TEST_F(BallRoomObjects, ABouncyRingFlingsThePlayerAwayFromItsCentreAndCoolsDown)
{
    // The ball touches the ring's band level with its centre, to the right.
    Ball_53* ball = put_player<Ball_53>(320, 200);
    BouncyRing_118* ring = place<BouncyRing_118>(300, 200);
    run(group_bouncy_rings, &Frame3::events_bouncy_rings);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 1500, 1e-9) << "straight to the right";
    EXPECT_NEAR(value_of(ball, Ball_53::speed_y), 0, 1e-9);
    EXPECT_EQ(value_of(ring, BouncyRing_118::spin), 45);
    EXPECT_EQ(value_of(ring, BouncyRing_118::cooldown), 5);
    EXPECT_THAT(sounds(), ElementsAre("Bouncy Ring"));
    // The bounce speed is wiped so that another bounce can be seen. Only the ring's group runs, so
    // the ball does not move and stays in the ring's band all along.
    set_value(ball, Ball_53::speed_x, 0);
    // The cool-down of 5 covers these four runs; the bounce comes back in the fifth, which is the
    // single run after the loop.
    for (int tick = 0; tick < 4; ++tick)
        run(group_bouncy_rings, &Frame3::events_bouncy_rings);
    EXPECT_EQ(value_of(ball, Ball_53::speed_x), 0) << "cooling down";
    run(group_bouncy_rings, &Frame3::events_bouncy_rings);
    EXPECT_NEAR(value_of(ball, Ball_53::speed_x), 1500, 1e-9) << "still overlapped after the cool-down: bounced again";
}

// The push points from the ring's centre to the ball, on the screen, where y grows downward as the
// ball's vertical speed does: a ball below the ring is thrown down, not pulled up into it.
TEST_F(BallRoomObjects, ABouncyRingPushesTheBallAwayOnTheScreen)
{
    // The push has a total speed of 1500 in whatever direction, so on a diagonal each axis gets
    // 1500 times the root of one half, about 1060.66. The places at 14 and 14 lie 19.8 px out,
    // nearly the 20 px of the straight cases.
    const double diagonal = 1500 * std::sqrt(0.5);
    struct Case {
        const char* name;
        int dx, dy;  // the ball's place from the ring's centre, in screen pixels
        double speed_x, speed_y;
    } cases[] = {
        {"right", 20, 0, 1500, 0},
        {"left", -20, 0, -1500, 0},
        {"below", 0, 20, 0, 1500},
        {"diagonally below, right", 14, 14, diagonal, diagonal},
        {"diagonally below, left", -14, 14, -diagonal, diagonal},
    };
    for (const Case& c : cases) {
        Ball_53* ball = put_player<Ball_53>(300 + c.dx, 200 + c.dy);
        // A new ring for each case, as the one before is still in its cool-down and could not push
        // the ball.
        BouncyRing_118* ring = place<BouncyRing_118>(300, 200);
        run(group_bouncy_rings, &Frame3::events_bouncy_rings);
        EXPECT_NEAR(value_of(ball, Ball_53::speed_x), c.speed_x, 1e-9) << c.name;
        EXPECT_NEAR(value_of(ball, Ball_53::speed_y), c.speed_y, 1e-9) << c.name;
        ring->destroy();
    }
    EXPECT_EQ(sounds().size(), std::size(cases)) << "every case bounced";
}

// A room in play at 2,3.
class Checkpoints : public RoomObjectsTest {
protected:
    // The room's place is part of what a checkpoint saves: Y Room is expected to be 3 below.
    Checkpoints() { start.room_x = 2, start.room_y = 3; }
};

// The second run of the loop body meets a checkpoint that the save data already names, with the
// player still inside. It must leave the keys alone.
TEST_F(Checkpoints, ACheckpointIsWrittenOnceIntoTheSaveData)
{
    INI& data = ini(Savedata_85::type_id);
    put_player(336, 208);
    Checkpoint_100* checkpoint = place<Checkpoint_100>(336, 208);
    // The half sizes span the area around the checkpoint's position, and the player stands at its
    // centre. Column and row are given by hand and are what is written as the position.
    set_value(checkpoint, Checkpoint_100::half_width, 16);
    set_value(checkpoint, Checkpoint_100::half_height, 16);
    set_value(checkpoint, Checkpoint_100::column, 10);
    set_value(checkpoint, Checkpoint_100::row, 6);
    frame().run_named_foreach_loop("Check Checkpoint", checkpoint);
    // The default of -1 stands for a key that was never written, so a missing key cannot be
    // mistaken for a result.
    EXPECT_EQ(data.read_current_number("X Position", -1), 10);
    EXPECT_EQ(data.read_current_number("Y Room", -1), 3);
    data.write_current_number("Direction", 5);  // marks whether the keys are written again
    frame().run_named_foreach_loop("Check Checkpoint", checkpoint);
    EXPECT_EQ(data.read_current_number("Direction", -1), 5) << "the saved checkpoint writes nothing";
}

// The search keeps a running minimum in scratch_a and that ring's identity in scratch_b. Distances
// 80, 30 and 30 give 65535 to 80, then 30; the last 30 is not strictly smaller, so the earlier
// ring stays.
TEST_F(RoomObjects, TheNearestRingWinsAndTiesKeepTheEarlierOne)
{
    // The distance is written directly into the ring, so all three can stand at the same place.
    auto ring = [this](double distance) {
        auto* made = place<PlayerInteractionRing_142>(100, 100);
        set_value(made, PlayerInteractionRing_142::player_distance, distance);
        return made;
    };
    PlayerInteractionRing_142* far = ring(80);
    PlayerInteractionRing_142* near = ring(30);
    PlayerInteractionRing_142* tie = ring(30);
    frame().switch_on_block_group(group_interaction_rings);
    // The starting values of the search: a distance larger than any used here, and -1 as the mark
    // for no ring found. Without them, leftovers in these shared cells could beat the rings.
    frame().global_values->set(GlobalValue::scratch_a, 65535);
    frame().global_values->set(GlobalValue::scratch_b, -1);
    // The order of the calls decides the tie, so near has to come before tie.
    for (FrameObject* each : {far, near, tie})
        frame().run_named_foreach_loop("Find Closest Ring", each);
    EXPECT_EQ(frame().global_values->get(GlobalValue::scratch_a), 30);
    EXPECT_EQ(frame().global_values->get(GlobalValue::scratch_b), make_instance_ref(near).to_number());
}

// A ring knows its owner by an identity number. It lights up only if that exact number belongs to
// a living function that is usable or to a save point holding the player; half a unit off, or an
// owner of another kind, leaves it dark.
TEST_F(RoomObjects, ARingLightsUpForAUsableFunctionOrAnOccupiedSavePoint)
{
    enum Owner { function, save_point, other_kind };
    struct Case {
        const char* name;
        Owner owner;
        double owner_flag;  // the function's usable or the save point's player_inside
        double lit;
        double identity_offset = 0;  // added to the owner's identity that the ring keeps
        bool owner_gone = false;
    } cases[] = {
        {"usable function", function, 1, 1},
        {"unusable function", function, 0, 0},
        {"save point holding the player", save_point, 1, 1},
        {"save point without the player", save_point, 0, 0},
        {"an object of another kind with the flag", other_kind, 1, 0},
        {"an identity beside a usable function's", function, 1, 0, 0.5},
        {"a usable function that is gone", function, 1, 0, 0, true},
    };
    for (const Case& c : cases) {
        // The casts give the three branches one common pointer type, which the conditional
        // operator needs.
        FrameObject* owner = c.owner == function     ? static_cast<FrameObject*>(place<Function_139>(50, 50))
                             : c.owner == save_point ? static_cast<FrameObject*>(place<SavePoint_120>(50, 50))
                                                     : static_cast<FrameObject*>(place<Door_119>(50, 50));
        // The door gets its flag at the function's value index, so only its kind, and not a
        // missing flag, can keep the ring dark.
        set_value(owner, c.owner == save_point ? SavePoint_120::player_inside : Function_139::usable, c.owner_flag);
        auto* ring = place<PlayerInteractionRing_142>(50, 50);
        set_value(ring, PlayerInteractionRing_142::owner, make_instance_ref(owner).to_number() + c.identity_offset);
        // Destroying only queues the owner; the pass makes it really go. That pass may have run
        // the ring's own events too, so owner_active is set back to 0 and the result below comes
        // from the loop body alone.
        if (c.owner_gone) {
            owner->destroy();
            game->pass();
            set_value(ring, PlayerInteractionRing_142::owner_active, 0);
        }
        frame().switch_on_block_group(group_interaction_rings);
        frame().run_named_foreach_loop("Highlight Trigger Rings", ring);
        EXPECT_EQ(value_of(ring, PlayerInteractionRing_142::owner_active), c.lit) << c.name;
    }
}

// Only an alpha of exactly 0 counts as invisible; at 1 the decoration stays at (500, 400). The
// home position loses its fraction: 120.9 and 80.2 become 120 and 80, with no rounding up.
TEST_F(RoomObjects, AnInvisibleDecorationReturnsHome)
{
    for (int alpha : {1, 0}) {
        auto* decoration = place<Object_62>(500, 400);
        set_value(decoration, Object_62::home_x, 120.9);
        set_value(decoration, Object_62::home_y, 80.2);
        decoration->blend_color.set_alpha(alpha);
        frame().run_named_foreach_loop("Return While Invisible", decoration);
        EXPECT_EQ(decoration->x, alpha == 0 ? 120 : 500) << "alpha " << alpha;
        EXPECT_EQ(decoration->y, alpha == 0 ? 80 : 400) << "alpha " << alpha;
    }
}

// The selector picks both the layer and the place in it. 0, 1, 3 and 4 go directly after a
// reference object, while 2 and the unlisted 9 go to the very back, of layer 7 and layer 2
// respectively.
TEST_F(RoomObjects, SpritesAreLayeredRightAfterTheirReference)
{
    struct Case {
        double selector;
        int layer;
        int reference_type;  // 0: at the back of the layer
    } cases[] = {
        {0, 2, SpriteLayer0Reference_58::type_id}, {1, 2, SpriteLayer1Reference_60::type_id},
        {2, 7, 0}, {3, 7, SpriteLayer3Reference_175::type_id},
        {4, 7, SpriteLayer4Reference_176::type_id}, {9, 2, 0},
    };
    for (const Case& c : cases) {  // the layering has no gate
        // Begins in layer 5, which no selector leads to, so a sprite that was not moved cannot
        // pass.
        auto* sprite = place<Orb_70>(10, 10, 5);
        set_value(sprite, Orb_70::sprite_layer, c.selector);
        frame().run_named_foreach_loop("Sprite Layering", sprite);
        EXPECT_EQ(sprite->layer_index, c.layer) << "selector " << c.selector;
        const SelectionList& order = frame().layers[c.layer]->instances;
        const auto at = std::find(order.begin(), order.end(), sprite);
        ASSERT_NE(at, order.end());
        if (c.reference_type == 0)
            EXPECT_EQ(at, order.begin()) << "selector " << c.selector;
        else
            EXPECT_EQ(*(at - 1), &first(c.reference_type)) << "selector " << c.selector;
    }
}

// Eight sprites made in one tick, by their sprite layers, placed one by one by the walk's body or
// all at once at the end of the tick: each goes to the back of its layer or directly after its
// reference, so later ones of one place come first; one whose reference stands in another layer
// goes to the end of its layer, after the earlier ones.
TEST_F(RoomObjects, TheSpritesOfOneTickArePlacedAsOneByOne)
{
    // A sprite's number in the runs below is its index here. Selector 1 belongs to sprites 0, 2
    // and 7; each is put directly after the reference and pushes the earlier ones on, which gives
    // 7, 2, 0.
    const double selectors[] = {1, 9, 1, 2, 0, 2, 3, 1};
    // Stand beside real type ids in the same field, so they must not be equal to the id of a
    // reference.
    constexpr int at_the_back = 0, at_the_end = -1;
    constexpr int reference_0 = SpriteLayer0Reference_58::type_id, reference_1 = SpriteLayer1Reference_60::type_id,
                  reference_3 = SpriteLayer3Reference_175::type_id;
    struct Run {
        int layer;
        int after;  // the reference's type, at_the_back or at_the_end
        std::vector<int> sprites;
    };
    struct Case {
        const char* name;
        bool at_once;
        int reference_elsewhere;  // the type of a reference moved to layer 5 first, or 0
        std::vector<Run> runs;
    } cases[] = {
        {"one by one", false, 0,
         {{2, at_the_back, {1}}, {2, reference_1, {7, 2, 0}}, {2, reference_0, {4}}, {7, at_the_back, {5, 3}},
          {7, reference_3, {6}}}},
        {"at once", true, 0,
         {{2, at_the_back, {1}}, {2, reference_1, {7, 2, 0}}, {2, reference_0, {4}}, {7, at_the_back, {5, 3}},
          {7, reference_3, {6}}}},
        {"one by one, reference 1 elsewhere", false, reference_1,
         {{2, at_the_back, {1}}, {2, at_the_end, {0, 2, 7}}, {2, reference_0, {4}}}},
        {"at once, reference 1 elsewhere", true, reference_1,
         {{2, at_the_back, {1}}, {2, at_the_end, {0, 2, 7}}, {2, reference_0, {4}}}},
        {"at once, reference 3 elsewhere", true, reference_3,
         {{7, at_the_back, {5, 3}}, {7, at_the_end, {6}}, {2, reference_1, {7, 2, 0}}}},
    };
    for (const Case& c : cases) {
        FrameObject* moved = c.reference_elsewhere ? &first(c.reference_elsewhere) : nullptr;
        // Remembered because the reference is shared by all cases and has to return to its layer
        // at the end of this one.
        const int home_layer = moved ? moved->layer_index : 0;
        if (moved)
            moved->set_layer(5);
        SelectionList sprites;
        for (double selector : selectors) {
            sprites.push_back(place<Orb_70>(10, 10, 5));
            set_value(sprites.back(), Orb_70::sprite_layer, selector);
        }
        // The two ways must lead to the same lists: the end of the tick places all new sprites
        // together, while the walk runs the loop body for one sprite after another.
        if (c.at_once)
            frame().events_end_of_tick();
        else
            frame().run_foreach_loop(loop_sprite_layering, sprites);
        for (const Run& run : c.runs) {
            const SelectionList& order = frame().layers[run.layer]->instances;
            SelectionList expected;
            for (int n : run.sprites)
                expected.push_back(sprites[n]);
            // Finds where the expected run starts: at the layer's first entry, as many entries
            // before its end as are expected, or just behind the reference. The minimum keeps the
            // start inside a layer that holds fewer instances than expected.
            auto from = order.begin();
            if (run.after == at_the_end)
                from = order.end() - std::min(order.size(), expected.size());
            else if (run.after != at_the_back)
                from = std::find(order.begin(), order.end(), &first(run.after)) + 1;
            // Stops before the comparison would read past the end of the layer.
            ASSERT_LE(expected.size(), std::size_t(order.end() - from)) << c.name;
            EXPECT_EQ(SelectionList(from, from + expected.size()), expected)
                << c.name << ": layer " << run.layer << " after " << run.after;
            for (FrameObject* sprite : expected)
                EXPECT_EQ(sprite->layer_index, run.layer) << c.name;
        }
        if (moved)
            moved->set_layer(home_layer);
        for (FrameObject* sprite : sprites) {
            // Marks the sprite as already layered whichever way it was placed, so that a leftover
            // of this case does not count as new in the next one.
            set_value(sprite, LayeredSprite::layered, 1);
            sprite->destroy();
        }
    }
}

// Four bullets made in one tick, placed one by one by the walk's body or all at once at the end of
// the tick: each goes to the back of layer 2 and from there directly behind the bullets' reference
// object, so they stand before it in the order they were made; where the reference stands in
// another layer, each goes to the end of layer 2, again in their order.
TEST_F(RoomObjects, TheBulletsOfOneTickArePlacedAsOneByOne)
{
    // Unlike the sprites, bullets go in front of nothing but directly behind their reference. Each
    // new one lands between the earlier bullets and the reference, so the order 0, 1, 2, 3 is kept
    // where sprites would be reversed.
    constexpr int bullet_layer = 2;
    struct Case {
        const char* name;
        bool at_once;
        bool reference_elsewhere;
    } cases[] = {
        {"one by one", false, false},
        {"at once", true, false},
        {"one by one, reference elsewhere", false, true},
        {"at once, reference elsewhere", true, true},
    };
    FrameObject& reference = first(BulletLayerReference_65::type_id);
    const int home_layer = reference.layer_index;
    for (const Case& c : cases) {
        if (c.reference_elsewhere)
            reference.set_layer(5);
        SelectionList bullets;
        // Even bullets start in layer 5 and odd ones already in layer 2; the starting layer must
        // make no difference to the resulting order.
        for (int n = 0; n < 4; ++n)
            bullets.push_back(place<PlasmaPulseBullet_33>(10 * n, 10, n % 2 == 0 ? 5 : bullet_layer));
        if (c.at_once)
            frame().events_end_of_tick();
        else
            frame().run_foreach_loop(loop_bullet_layering, bullets);
        const SelectionList& order = frame().layers[bullet_layer]->instances;
        // The bullets end right at the reference, so their run starts four entries before it. With
        // the reference in another layer they are the last four of layer 2.
        const auto from = c.reference_elsewhere
                              ? order.end() - std::min(order.size(), bullets.size())
                              : std::find(order.begin(), order.end(), &reference) - std::ptrdiff_t(bullets.size());
        ASSERT_GE(from, order.begin()) << c.name;
        EXPECT_EQ(SelectionList(from, from + bullets.size()), bullets) << c.name;
        for (FrameObject* bullet : bullets) {
            EXPECT_EQ(bullet->layer_index, bullet_layer) << c.name;
            // Both ways of placing must leave the bullet marked as layered, not just put it in the
            // right place.
            EXPECT_EQ(value_of(bullet, LayeredSprite::layered), 1) << c.name;
            bullet->destroy();
        }
        reference.set_layer(home_layer);
    }
}

}  // namespace
