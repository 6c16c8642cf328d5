// The twilight: its effects appear on the first tick, the time counts down, holding still charges
// the shine, a warp symbol's glow calls the scripts once, and a full darkness kills the player.
#include <gmock/gmock.h>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/quiet_game_frame_test.h"

namespace {

class Twilight : public QuietGameFrameTest {
protected:
    void SetUp() override
    {
        QuietGameFrameTest::SetUp();
        frame().group_flags[group_running_game] = 1;
        frame().group_flags[group_character] = 0;  // the player keeps the animation the test gives it
        frame().sound_events_on = false;            // the sound requests stay to be read
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name)\n"));
        player = place<Quobb_52>(400, 300);
    }
    double ticks_left()
    {
        return value_of(first_instance<FrameVariables_57>(frame()), FrameVariables_57::twilight_ticks_left);
    }
    template <typename Type>
    double charge(int index)
    {
        return value_of(first_instance<Type>(frame()), index);
    }
    template <typename Type>
    void set_charge(int index, double value)
    {
        set_value(first_instance<Type>(frame()), index, value);
    }
    std::size_t labelled(const std::string& label)
    {
        return with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::kind, label).size();
    }

    Quobb_52* player = nullptr;
};

TEST_F(Twilight, TheFirstTickMakesTheEffectsOnceAndTheTimeCountsDown)
{
    result_text("f.twilight_enter(2)");
    game->pass();
    EXPECT_EQ(ticks_left(), 119);
    EXPECT_FALSE(frame().flag_is_set(group_twilight_charge));
    for (int type : {TwilightSight_169::type_id, TwilightBlackness_170::type_id, TwilightShine_171::type_id,
                     TwilightFlash_172::type_id, TwilightAura_173::type_id, TwilightExitGlow_177::type_id})
        EXPECT_EQ(frame().instances_of(type).size(), 1u) << type;
    EXPECT_EQ(labelled("Charge Flash"), 1u);
    EXPECT_EQ(labelled("Charge Exit"), 1u);
    auto* sight = first_instance<TwilightSight_169>(frame());
    EXPECT_EQ(sight->x, 400);
    EXPECT_EQ(sight->y, 300);
    EXPECT_EQ(charge<TwilightFlash_172>(TwilightFlash_172::age), 11);  // the first flash starts ten ticks old

    // A second twilight in the same room goes on with the same effects.
    result_text("f.twilight_enter(1)");
    game->pass();
    EXPECT_EQ(ticks_left(), 59);
    EXPECT_EQ(frame().instances_of(TwilightSight_169::type_id).size(), 1u);
    EXPECT_EQ(labelled("Charge Flash"), 1u);

    // An open overlay pauses the twilight with the room.
    frame().group_flags[group_in_room_play] = 0;
    game->pass();
    EXPECT_EQ(ticks_left(), 59);
}

TEST_F(Twilight, HoldingStillChargesTheShineAndAFullShineFlashes)
{
    result_text("f.twilight_enter(100)");
    game->pass();
    // Moving drains the shine and closes the ring.
    EXPECT_EQ(charge<TwilightShine_171>(TwilightShine_171::charge_change), -15);
    EXPECT_EQ(charge<TwilightSight_169>(TwilightSight_169::narrowing), 1);

    player->set_animation(11);
    set_charge<TwilightShine_171>(TwilightShine_171::charge, 398);
    set_charge<TwilightSight_169>(TwilightSight_169::narrowing, 300);
    game->pass();
    EXPECT_EQ(charge<TwilightShine_171>(TwilightShine_171::charge_change), 1);  // plenty of time left: full speed
    EXPECT_EQ(charge<TwilightShine_171>(TwilightShine_171::charge), 399);
    EXPECT_EQ(charge<TwilightSight_169>(TwilightSight_169::narrowing), 298.5);  // the ring opens
    set_charge<TwilightFlash_172>(TwilightFlash_172::age, 30);
    game->pass();
    EXPECT_EQ(charge<TwilightShine_171>(TwilightShine_171::charge), 0);
    EXPECT_EQ(charge<TwilightSight_169>(TwilightSight_169::narrowing), 0);
    EXPECT_EQ(charge<TwilightFlash_172>(TwilightFlash_172::age), 1);
    EXPECT_EQ(with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::sound, "Flash").size(), 1u);
}

TEST_F(Twilight, AWarpSymbolGlowCallsTheScriptsOnce)
{
    result_text("f.twilight_enter(100)");
    game->pass();
    player->set_animation(11);
    place<WarpSymbol_174>(410, 320);
    set_charge<TwilightExitGlow_177>(TwilightExitGlow_177::exit_charge, 238);
    set_charge<TwilightSight_169>(TwilightSight_169::narrowing, 500);
    game->pass();
    EXPECT_EQ(charge<TwilightExitGlow_177>(TwilightExitGlow_177::exit_charge), 239);
    EXPECT_EQ(result_text("heard"), "[]");
    game->pass();
    EXPECT_EQ(charge<TwilightExitGlow_177>(TwilightExitGlow_177::exit_charge), 240);
    EXPECT_EQ(charge<TwilightExitGlow_177>(TwilightExitGlow_177::warp_activated), 1);
    EXPECT_EQ(result_text("heard"), "['sprite_warpsymbol_activated']");
    game->pass();
    EXPECT_EQ(result_text("heard"), "['sprite_warpsymbol_activated']");
    // Walking off the symbol lets the glow fall fast.
    player->set_animation(0);
    game->pass();
    EXPECT_EQ(charge<TwilightExitGlow_177>(TwilightExitGlow_177::exit_charge), 225);
}

TEST_F(Twilight, AFullDarknessAfterTheTimeKillsThePlayer)
{
    result_text("f.twilight_enter(0)");
    game->pass();
    EXPECT_EQ(ticks_left(), -1);
    set_charge<TwilightSight_169>(TwilightSight_169::narrowing, 699);
    set_charge<TwilightBlackness_170>(TwilightBlackness_170::darkness, 698);
    game->pass();
    EXPECT_EQ(charge<TwilightSight_169>(TwilightSight_169::narrowing), 700);
    EXPECT_EQ(charge<TwilightBlackness_170>(TwilightBlackness_170::darkness), 699);
    EXPECT_FALSE(frame().flag_is_set(group_death));
    game->pass();
    EXPECT_EQ(charge<TwilightBlackness_170>(TwilightBlackness_170::darkness), 700);
    EXPECT_TRUE(frame().flag_is_set(group_death));
    auto* common = first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame());
    EXPECT_EQ(string_of(common, CommonPlayerVariablesResettedOnDeath_69::death_cause), "Twilight Timeout");
    EXPECT_EQ(value_of(common, CommonPlayerVariablesResettedOnDeath_69::death_delay),
              value_of(first_instance<CommonPlayerSettings_79>(frame()), CommonPlayerSettings_79::death_delay));
}

}  // namespace
