// The DODU DOZUV creatures swim along their angle and wrap round the room, fire one shot now and
// then, and are struck through their masks by kill spots and by the shots of others (never by
// their own); a struck creature stands, reappears halfway through its countdown and roams again.
#include <gmock/gmock.h>

#include <cmath>
#include <numbers>
#include <utility>

#include "engine/objects/instance_ref.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/creatures/creature_fixture.h"

namespace {

using Creature = DODUDOZUV_213;

// Masks, kill spots and shots each name a creature by its identity number. The helpers build these
// links by hand, so a test can also leave one out, or point it at nothing or at the wrong object.
class LazaTest : public CreatureTest {
protected:
    // A roaming creature at the place, heading along the angle, with neither companion.
    Creature* creature_at(int x, int y, double angle = 0)
    {
        auto* creature = place<Creature>(x, y);
        creature->set_angle(angle);
        return creature;
    }
    static double identity(FrameObject* object) { return make_instance_ref(object).to_number(); }
    LAZAMAZK_252* mask_of(Creature* creature)
    {
        // The mask may start in the corner, because the events move it onto its creature before
        // they look for strikes.
        auto* mask = place<LAZAMAZK_252>(0, 0);
        set_value(mask, LAZAMAZK_252::creature, identity(creature));
        return mask;
    }
    LAZAKILLSPOT_253* kill_spot_of(double owner, int x, int y)
    {
        auto* spot = place<LAZAKILLSPOT_253>(x, y);
        set_value(spot, LAZAKILLSPOT_253::creature, owner);
        return spot;
    }
    LAZA_254* shot_at(int x, int y, double shooter)
    {
        auto* shot = place<LAZA_254>(x, y);
        set_value(shot, LAZA_254::shooter, shooter);
        return shot;
    }
    const SelectionList& puffs() { return type_instances<GlowSmokeEffect_55>(frame()); }
    // This runs the events alone instead of a whole tick, so that positions and speeds can be
    // compared exactly with what the events set.
    void events() { frame().handle_events(); }
    static double value(const FrameObject* object, int index) { return value_of(object, index); }
};

TEST_F(LazaTest, ARoamingCreatureSwimsAlongItsAngleAndFlickers)
{
    struct Case {
        double angle;
    } cases[] = {{0}, {90}, {200}};
    for (const Case& c : cases) {
        auto* creature = creature_at(400, 300, c.angle);
        events();
        // The angle is read after the events because they turn the creature first and then derive
        // the speed from the new angle.
        const double angle = creature->get_angle();
        EXPECT_NEAR(angle, c.angle, 2) << "turning by at most 2 degrees a tick";
        // The speed has a length of 400, with y negated because it grows downward: at 90 degrees
        // it is about (0, -400).
        EXPECT_NEAR(value(creature, Creature::speed_x), 400 * std::cos(angle * std::numbers::pi / 180), 1e-6) << c.angle;
        EXPECT_NEAR(value(creature, Creature::speed_y), -400 * std::sin(angle * std::numbers::pi / 180), 1e-6) << c.angle;
        // A new creature starts with a cooldown of 60, and this tick has counted one off.
        EXPECT_EQ(value(creature, Creature::shot_cooldown), 59);
        const int see_through = creature->blend_color.inverted_alpha();
        EXPECT_GE(see_through, 160);
        EXPECT_LE(see_through, 184);
        creature->destroy();
        game->pass();
    }
}

TEST_F(LazaTest, ACreatureLeavingTheRoomComesBackAtTheFarEdge)
{
    // The room is 930 by 524 and positions wrap by its size: 930 becomes 0, -1 becomes 929 and -3
    // becomes 521.
    struct Case {
        int x, y, wrapped_x, wrapped_y;
    } cases[] = {{930, 300, 0, 300}, {-1, 300, 929, 300}, {400, 524, 400, 0}, {400, -3, 400, 521}};
    for (const Case& c : cases) {
        auto* creature = creature_at(c.x, c.y);
        events();
        EXPECT_EQ(creature->x, c.wrapped_x);
        EXPECT_EQ(creature->y, c.wrapped_y);
        creature->destroy();
        game->pass();
    }
}

TEST_F(LazaTest, EveryReadyCreatureTurnsButOnlyTheFirstFires)
{
    auto* first = creature_at(200, 200, 30);
    auto* second = creature_at(600, 300, 120);
    // From 1 the cooldown reaches 0 in the next run of the events. That run only brings the ready
    // pose; a shot needs a later one.
    for (Creature* creature : {first, second})
        set_value(creature, Creature::shot_cooldown, 1);
    events();
    EXPECT_EQ(first->get_direction(), 4) << "the ready pose once the cooldown has run out";
    EXPECT_TRUE(type_instances<LAZA_254>(frame()).empty());
    // Shots come only in ticks of the room that are a multiple of 10, one time in three.
    int ticks = 0;
    // The limit ends the loop if no shot ever comes. At one chance in three, 300 misses in a row
    // are practically impossible.
    while (type_instances<LAZA_254>(frame()).empty() && ticks++ < 300) {
        // The counter has already gone up in the loop condition, so the room's ticks are 10, 20,
        // 30 and so on, each of them allowing a shot.
        frame().global_values->set(GlobalValue::ticks_in_room, 10 * ticks);
        events();
    }
    ASSERT_EQ(type_instances<LAZA_254>(frame()).size(), 1u);
    auto* shot = static_cast<LAZA_254*>(type_instances<LAZA_254>(frame()).front());
    // Both creatures leave the ready pose and start a new cooldown, although there is only one
    // shot.
    for (Creature* creature : {first, second}) {
        EXPECT_EQ(creature->get_direction(), 1);
        EXPECT_EQ(value(creature, Creature::shot_cooldown), 60);
    }
    EXPECT_EQ(value(shot, LAZA_254::shooter), identity(first));
    EXPECT_EQ(shot->x, first->action_x());
    EXPECT_EQ(shot->y, first->action_y());
    EXPECT_EQ(shot->layer_index, first->layer_index);
    // The shot takes the heading of its creature at three times the speed, a length of 1200.
    EXPECT_EQ(value(shot, LAZA_254::speed_x), 3 * value(first, Creature::speed_x));
    EXPECT_EQ(value(shot, LAZA_254::speed_y), 3 * value(first, Creature::speed_y));
    EXPECT_EQ(shot->get_angle(), first->get_angle());
    EXPECT_EQ(shot->blend_color.inverted_alpha(), 32) << "it flickers from the next tick on";
    EXPECT_EQ(shot->get_direction(), 1);
}

// A room that holds as many projectiles as its bound allows gets no shot: the creature turns and
// cools down as if it had fired.
TEST_F(LazaTest, NoShotIsMadeBeyondTheRoomsBoundOfProjectiles)
{
    auto* creature = creature_at(200, 200, 30);
    // A cooldown already below 0 makes the creature ready at once, so only the draw is left to
    // wait for.
    set_value(creature, Creature::shot_cooldown, -1);
    // These shots fill the room up to its bound of 1000. They strike nothing, as the creature has
    // no mask.
    for (int n = 0; n < 1000; ++n)
        shot_at(600, 300, -1);
    // The cooldown going back to 60 is the only sign of firing here, because the number of shots
    // must not change.
    for (int ticks = 1; value(creature, Creature::shot_cooldown) != 60 && ticks <= 300; ++ticks) {
        frame().global_values->set(GlobalValue::ticks_in_room, 10 * ticks);
        events();
    }
    EXPECT_EQ(value(creature, Creature::shot_cooldown), 60) << "it fired";
    EXPECT_EQ(type_instances<LAZA_254>(frame()).size(), 1000u);
}

TEST_F(LazaTest, AKillSpotStandsOnItsCreaturesFrontWhileItRoams)
{
    // A countdown of -1 means roaming. 0 still counts as struck for the spot, although the
    // creature starts to roam again in that same tick.
    struct Case {
        double countdown;
        bool parked;
    } cases[] = {{-1, false}, {0, true}, {90, true}};
    for (const Case& c : cases) {
        auto* creature = creature_at(400, 300);
        set_value(creature, Creature::struck_countdown, c.countdown);
        auto* spot = kill_spot_of(identity(creature), 0, 0);
        events();
        if (c.parked) {
            EXPECT_EQ(spot->x, -200) << c.countdown;
            EXPECT_EQ(spot->y, -200) << c.countdown;
        } else {
            EXPECT_EQ(spot->x, creature->action_x());
            EXPECT_EQ(spot->y, creature->action_y());
        }
        creature->destroy();
        spot->destroy();
        game->pass();
    }
    // An owner of 0 names no creature, so nothing moves this spot.
    auto* orphan = kill_spot_of(0, 123, 45);
    events();
    EXPECT_EQ(orphan->x, 123) << "a spot whose creature is gone stays where it is";
}

TEST_F(LazaTest, ACompanionNamingAnythingButACreatureStaysWhereItIs)
{
    // The group runs only with a creature in the room. Without this one the companions would stay
    // in place for the wrong reason.
    creature_at(400, 300);
    auto* shot = shot_at(200, 200, 0);
    // The spot names a shot and the mask names the spot: both objects exist, but neither is a
    // creature.
    auto* spot = kill_spot_of(identity(shot), 123, 45);
    auto* mask = place<LAZAMAZK_252>(321, 54);
    set_value(mask, LAZAMAZK_252::creature, identity(spot));
    events();
    EXPECT_EQ(std::pair(spot->x, spot->y), std::pair(123, 45));
    EXPECT_EQ(std::pair(mask->x, mask->y), std::pair(321, 54));
}

TEST_F(LazaTest, AMaskFollowsItsCreatureAndAKillSpotOnItStrikesOnce)
{
    auto* creature = creature_at(400, 300, 350);
    // Starting in the ready pose shows that a strike replaces it with the struck pose, 2.
    creature->set_direction(4);
    auto* mask = mask_of(creature);
    // With no creature of its own this spot is not moved, so it lies over the mask once the mask
    // has followed the creature to (400, 300).
    kill_spot_of(0, 404, 300);
    shot_at(400, 300, 0);  // a shot of another creature too: still one strike
    events();
    EXPECT_EQ(mask->x, creature->x);
    EXPECT_EQ(mask->y, creature->y);
    EXPECT_EQ(mask->get_angle(), creature->get_angle());
    // The strike sets the countdown to 120 and the same tick counts one off.
    EXPECT_EQ(value(creature, Creature::struck_countdown), 119);
    EXPECT_EQ(value(creature, Creature::speed_x), 0);
    EXPECT_EQ(value(creature, Creature::speed_y), 0);
    EXPECT_EQ(creature->get_direction(), 2);
    ASSERT_EQ(puffs().size(), 1u);
    auto* puff = static_cast<Active*>(puffs().front());
    EXPECT_EQ(puff->x, creature->x);
    EXPECT_EQ(puff->y, creature->y);
    EXPECT_EQ(puff->get_animation(), 23);
    // The direction and the scale of the puff are random, so only their ranges can be checked.
    // Both axes share one scale.
    EXPECT_LE(puff->get_direction(), 3);
    EXPECT_EQ(value(puff, GlowSmokeEffect_55::fading_speed), 0.07);
    EXPECT_EQ(value(puff, GlowSmokeEffect_55::transparency), 150);
    EXPECT_GE(puff->x_scale, 1.2f);
    EXPECT_LE(puff->x_scale, 1.6f);
    EXPECT_EQ(puff->x_scale, puff->y_scale);
    // Struck, it cannot be struck again: the kill spot stays on it and nothing happens.
    events();
    EXPECT_EQ(value(creature, Creature::struck_countdown), 118);
    EXPECT_EQ(puffs().size(), 1u);
}

TEST_F(LazaTest, OnlyTheFirstShotOnTheMaskDecidesAndAnOwnShotPasses)
{
    // Only the first shot found on the mask is looked at. If it is the creature's own, a second
    // one from another creature does no harm in that tick.
    struct Case {
        const char* name;
        bool own_first, other_second;
        bool struck;
    } cases[] = {
        {"its own shot alone", true, false, false},
        {"its own shot first, another's second", true, true, false},
        {"another creature's shot first", false, true, true},
    };
    for (const Case& c : cases) {
        auto* creature = creature_at(400, 300);
        mask_of(creature);
        // The other creature has no mask, so it cannot be struck itself and serves only as the
        // shooter.
        auto* other = creature_at(100, 100);
        // The order of placing matters: the shot placed first is the one that decides.
        if (c.own_first)
            shot_at(400, 300, identity(creature));
        if (c.other_second || !c.own_first)
            shot_at(400, 300, identity(other));
        events();
        EXPECT_EQ(value(creature, Creature::struck_countdown), c.struck ? 119 : -1) << c.name;
        EXPECT_EQ(value(other, Creature::struck_countdown), -1) << c.name;
        destroy_all(type_instances<LAZA_254>(frame()));
        destroy_all(type_instances<Creature>(frame()));
        destroy_all(type_instances<LAZAMAZK_252>(frame()));
        destroy_all(puffs());
        game->pass();
    }
}

TEST_F(LazaTest, AStruckCreatureReappearsHalfwayAndRoamsAgainAtTheEnd)
{
    auto* creature = creature_at(5, 5, 123);
    // 60 is half of the full 120, the one moment at which the creature is moved. The start at (5,
    // 5) lies outside the range checked below, so standing still would fail.
    set_value(creature, Creature::struck_countdown, 60);
    creature->set_direction(2);
    events();
    // The new place keeps 100 pixels from each edge of the 930 by 524 room, giving x from 100 to
    // 830 and y from 100 to 424.
    EXPECT_GE(creature->x, 100);
    EXPECT_LE(creature->x, 830);
    EXPECT_GE(creature->y, 100);
    EXPECT_LE(creature->y, 424);
    EXPECT_EQ(creature->get_angle(), 0);
    EXPECT_EQ(creature->get_direction(), 3);
    EXPECT_EQ(value(creature, Creature::struck_countdown), 59);
    const int x = creature->x, y = creature->y;
    // This skips to the last tick of the countdown. It ends at 0 with the creature still standing,
    // and only the run after that sets -1 and a fresh cooldown of 60.
    set_value(creature, Creature::struck_countdown, 1);
    events();
    EXPECT_EQ(creature->x, x) << "it stands while its countdown runs";
    EXPECT_EQ(creature->y, y);
    EXPECT_EQ(value(creature, Creature::struck_countdown), 0);
    events();
    EXPECT_EQ(creature->get_direction(), 1);
    EXPECT_EQ(value(creature, Creature::shot_cooldown), 60);
    EXPECT_EQ(value(creature, Creature::struck_countdown), -1);
    // The cooldown was not counted in the run that set it, so the first roaming tick brings it to
    // 59.
    events();
    EXPECT_EQ(value(creature, Creature::shot_cooldown), 59) << "roaming again";
}

TEST_F(LazaTest, TheGroupRunsOnlyWhileACreatureIsInTheRoom)
{
    // Shots flicker as part of the creatures' group, so a shot on its own shows whether the group
    // has run.
    auto* shot = shot_at(400, 300, 0);
    game->pass();
    EXPECT_FALSE(frame().flag_is_set(group_laza));
    EXPECT_EQ(shot->blend_color.inverted_alpha(), 0) << "no flicker without a creature";
    creature_at(200, 200);
    game->pass();
    EXPECT_GE(shot->blend_color.inverted_alpha(), 160);
    EXPECT_FALSE(frame().flag_is_set(group_laza));
}

}  // namespace
