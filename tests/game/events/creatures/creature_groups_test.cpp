// The creatures' groups run in the ticks in which their type has an instance, each switched on by
// the event before it and off again by its own last event.
#include <gmock/gmock.h>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

class CreatureGroupsTest : public CreatureTest {
protected:
    static constexpr Frame3Group groups[] = {group_npcs,  group_shape_shifters, group_walkers,
                                             group_interact_walkers, group_flyers, group_popcorn,
                                             group_laza,  group_fireflies,      group_simple_animations};
};

TEST_F(CreatureGroupsTest, EveryGroupIsOffAtTheEndOfATick)
{
    game->pass();
    for (Frame3Group group : groups)
        EXPECT_FALSE(frame().flag_is_set(group)) << "without creatures, group " << group;
    place<NPC_143>(100, 300);
    place<ShapeShifter_145>(200, 300);
    place<Walker_144>(300, 300);
    place<InteractWalker_182>(400, 300);
    place<Flyer_149>(500, 300);
    place<Popcorn_202>(600, 300);
    place<DODUDOZUV_213>(700, 300);
    place<Firefly_151>(800, 300);
    place<SimpleAnimation_148>(850, 300);
    put_player(465, 300);
    game->pass();
    for (Frame3Group group : groups)
        EXPECT_FALSE(frame().flag_is_set(group)) << "with creatures, group " << group;
}

TEST_F(CreatureGroupsTest, AGroupRunsInTheTickItsFirstCreatureAppears)
{
    auto* npc = place<NPC_143>(500, 300);
    put_player(300, 300);
    game->pass();
    EXPECT_EQ(npc->get_direction(), 16) << "turned to the player in its first tick";
}

}  // namespace
