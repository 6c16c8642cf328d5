// NPCs turn to the player while it has one body, and play their opening again when the player
// comes near after having gone farther than their greeting distance.
#include <gmock/gmock.h>

#include "tests/game/events/creatures/creature_fixture.h"

namespace {

class NpcTest : public CreatureTest {
protected:
    // An NPC as the sprite factory leaves it: character 0 (frames 0 to 150, looping back to 33),
    // on its last frame.
    NPC_143* npc_at(int x, int y)
    {
        auto* npc = place<NPC_143>(x, y);
        npc->set_animation(12);
        npc->force_frame(65535);
        npc->restore_frame();
        return npc;
    }
};

struct Facing {
    const char* name;
    int npc_x, player_x;
    int direction;
};

class NpcFacing : public NpcTest, public testing::WithParamInterface<Facing> {};

TEST_P(NpcFacing, TurnsToThePlayer)
{
    const Facing& c = GetParam();
    NPC_143* npc = npc_at(c.npc_x, 300);
    put_player(c.player_x, 300);
    game->pass();
    EXPECT_EQ(npc->get_direction(), c.direction);
    EXPECT_FALSE(frame().flag_is_set(group_npcs)) << "the group switches itself off";
}

INSTANTIATE_TEST_SUITE_P(Sides, NpcFacing,
                         testing::Values(Facing{"PlayerToTheLeft", 500, 300, 16}, Facing{"PlayerToTheRight", 300, 500, 0},
                                         Facing{"PlayerLevel", 400, 400, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NpcTest, StaysAsItIsWhileThePlayerHasTwoBodies)
{
    NPC_143* npc = npc_at(500, 300);
    put_player(300, 300);
    transform_tick();
    EXPECT_EQ(npc->get_direction(), 1) << "the constructor's direction";
}

// The player walks away and back: where the NPC has been left, it greets once when the player
// is near again, level with it within 32 pixels.
TEST_F(NpcTest, GreetsThePlayerComingBackAfterItWentAway)
{
    NPC_143* npc = npc_at(400, 300);
    put_player(450, 300);
    struct Step {
        const char* what;
        int player_x, player_y;
        double gone;
        bool greets;
    } steps[] = {
        {"near from the start: no greeting", 450, 300, 0, false},
        {"just at the greeting distance", 530, 300, 0, false},
        {"beyond the greeting distance", 531, 300, 1, false},
        {"near again, but 32 pixels higher", 450, 268, 1, false},
        {"near again and level", 450, 269, 0, true},
        {"staying near", 420, 300, 0, false},
        {"gone to the other side", 269, 300, 1, false},
        {"back", 400, 331, 0, true},
    };
    for (const Step& s : steps) {
        put_player(s.player_x, s.player_y);
        npc->force_frame(40);
        npc->restore_frame();
        game->pass();
        EXPECT_EQ(value_of(npc, NPC_143::player_gone), s.gone) << s.what;
        EXPECT_EQ(npc->current_frame_index() == 0, s.greets) << s.what;
    }
}

TEST_F(NpcTest, AGreetingPlaysTheOpeningThenLoopsFromTheBackToFrame)
{
    NPC_143* npc = npc_at(400, 300);
    FrameObject* player = put_player(600, 300);
    game->pass();
    put_player(420, player->y);
    game->pass();
    ASSERT_EQ(npc->current_frame_index(), 0);
    // Speed 50: a frame every second tick, through the whole list once, then on from frame 33.
    int ticks_to_last = 0;
    while (npc->current_frame_index() != 150 && ticks_to_last < 400) {
        game->pass();
        ++ticks_to_last;
    }
    EXPECT_NEAR(ticks_to_last, 2 * 150, 2);
    ticks(4);
    EXPECT_GE(npc->current_frame_index(), 33);
    EXPECT_LE(npc->current_frame_index(), 34);
}

// Placed on its last frame as the sprite factory leaves it, an NPC's first frame step wraps to its
// animation's back-to frame: it does not play its greeting when the room loads.
struct FirstStep {
    const char* name;
    int animation;
    int last_frame, back_to_frame;
};

class NpcFirstStep : public NpcTest, public testing::WithParamInterface<FirstStep> {};

TEST_P(NpcFirstStep, GoesOnAtTheBackToFrame)
{
    const FirstStep& c = GetParam();
    auto* npc = place<NPC_143>(400, 300);
    npc->set_animation(c.animation);
    npc->force_frame(65535);
    npc->restore_frame();
    ASSERT_EQ(npc->current_frame_index(), c.last_frame);
    put_player(450, 300);
    for (int tick = 0; tick < 4 && npc->current_frame_index() == c.last_frame; ++tick)
        game->pass();
    EXPECT_EQ(npc->current_frame_index(), c.back_to_frame);
}

INSTANTIATE_TEST_SUITE_P(Characters, NpcFirstStep,
                         testing::Values(FirstStep{"CharacterZeroLoopsFromFrame33", 12, 150, 33},
                                         FirstStep{"CharacterFourteenLoopsFromFrame0", 26, 49, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
