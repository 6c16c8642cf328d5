// The burst of light of a change of body: every change, into the ball and back, makes one glow
// drawn additively that does not turn and two turning pieces, all at the player. The effect
// events of the same tick already fade and turn them once.
#include <gmock/gmock.h>

#include <algorithm>
#include <vector>

#include "engine/graphics/shaders.h"
#include "engine/objects/active.h"
#include "tests/game/events/player/player_fixture.h"

namespace {

constexpr int burst_animation = 14;

class TransformEffect : public PlayerTest {
protected:
    // Presses the transform input for one tick and returns the effects made in it.
    std::vector<Active*> change_body()
    {
        const SelectionList before = type_instances<GlowSmokeEffect_55>(frame());
        set_input(InputVariables_50::transform_pressed, 1);
        tick();
        std::vector<Active*> made;
        for (FrameObject* effect : type_instances<GlowSmokeEffect_55>(frame()))
            if (std::find(before.begin(), before.end(), effect) == before.end())
                made.push_back(static_cast<Active*>(effect));
        return made;
    }
    // Ends the tick (the old body goes) and plays a tick with the new body.
    void next_tick()
    {
        set_input(InputVariables_50::transform_pressed, 0);
        game->pass();
    }
};

TEST_F(TransformEffect, EachChangeOfBodyMakesAGlowAndTwoTurningPiecesAtThePlayer)
{
    ini(Savedata_85::type_id).write_number("Powers", "Character Transform", 1);
    character->set_position(300, 200);
    struct Change {
        const char* into;
        int (*bodies)(Frame3&);
    } changes[] = {
        {"the ball", [](Frame3& frame) { return static_cast<int>(type_instances<Ball_53>(frame).size()); }},
        {"the character", [](Frame3& frame) { return static_cast<int>(type_instances<Quobb_52>(frame).size()); }},
    };
    for (const Change& change : changes) {
        const std::vector<Active*> burst = change_body();
        ASSERT_EQ(change.bodies(frame()), 1) << change.into;
        ASSERT_EQ(burst.size(), 3u) << change.into;
        for (Active* effect : burst) {
            EXPECT_EQ(effect->get_animation(), burst_animation);
            EXPECT_EQ(effect->x, 300);
            EXPECT_EQ(effect->y, 200);
        }
        Active* glow = burst[0];
        EXPECT_EQ(glow->shader, &additive_shader) << change.into;
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::sprite_layer), 2) << "the back of layer 7";
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::turning_speed), 0) << "the glow does not turn";
        EXPECT_EQ(value_of(glow, GlowSmokeEffect_55::transparency), value_of(glow, GlowSmokeEffect_55::fading_speed))
            << "faded once in its first tick";
        const double piece_fades[] = {1.0, 1.5}, piece_turns[] = {0.5, -0.3};
        for (int piece = 0; piece < 2; ++piece) {
            Active* turning = burst[piece + 1];
            EXPECT_EQ(turning->shader, nullptr);
            EXPECT_THAT(turning->get_direction(), testing::AnyOf(1, 2));
            EXPECT_EQ(value_of(turning, GlowSmokeEffect_55::fading_speed), piece_fades[piece]);
            EXPECT_EQ(value_of(turning, GlowSmokeEffect_55::turning_speed), piece_turns[piece]);
            EXPECT_EQ(value_of(turning, GlowSmokeEffect_55::sprite_layer), 1);
            EXPECT_GE(turning->x_scale, 0.6 - 1e-6);
            EXPECT_LE(turning->x_scale, 1.3 + 1e-6);
        }
        next_tick();
    }
}

}  // namespace
