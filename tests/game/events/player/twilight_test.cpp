// The twilight: its effects appear on the first tick, the time counts down, holding still charges
// the shine, a warp symbol's glow calls the scripts once, and a full darkness kills the player.
#include <gmock/gmock.h>

#include <algorithm>

#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

namespace {

// A room in play with the character on its floor, walking right (Right held) unless the test lets
// it hold still.
class Twilight : public RoomPlayTest {
protected:
    Twilight() { listened_sounds = {"Flash", "Charge Flash", "Charge Exit"}; }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name)\n"));
        const int right = static_cast<int>(ini(SettingsIni_192::type_id).read_number("Controls", "Right", -1));
        frame().key_held = [this, right](int key) { return walking && key == right; };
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
    // The tracked sounds of that label, which live while they play.
    std::size_t labelled(const std::string& label)
    {
        return with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::kind, label).size();
    }

    // Lets go of Right and ticks until the character stands still.
    void stand_still()
    {
        walking = false;
        for (int pass = 0; pass < 10 && !as_active(player())->is_animation(11); ++pass)
            game->pass();
        ASSERT_TRUE(as_active(player())->is_animation(11));
    }

    bool walking = true;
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
    EXPECT_EQ(sight->x, player()->x);
    EXPECT_EQ(sight->y, player()->y);
    EXPECT_EQ(charge<TwilightFlash_172>(TwilightFlash_172::age), 11);  // the first flash starts ten ticks old

    // A second twilight in the same room goes on with the same effects.
    result_text("f.twilight_enter(1)");
    game->pass();
    EXPECT_EQ(ticks_left(), 59);
    EXPECT_EQ(frame().instances_of(TwilightSight_169::type_id).size(), 1u);
    EXPECT_EQ(labelled("Charge Flash"), 1u);

    // An open overlay pauses the twilight with the room.
    set_value(first_instance<InputVariables_50>(frame()), InputVariables_50::inventory_pressed, 1);
    game->pass();
    ASSERT_TRUE(frame().flag_is_set(group_inventory));
    const double paused_at = ticks_left();
    game->pass();
    EXPECT_EQ(ticks_left(), paused_at);
}

TEST_F(Twilight, HoldingStillChargesTheShineAndAFullShineFlashes)
{
    result_text("f.twilight_enter(100)");
    game->pass();
    // Moving drains the shine and closes the ring.
    EXPECT_EQ(charge<TwilightShine_171>(TwilightShine_171::charge_change), -15);
    EXPECT_EQ(charge<TwilightSight_169>(TwilightSight_169::narrowing), 1);

    stand_still();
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
    const std::vector<std::string> asked = sounds_asked_for();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "Flash"), 1);
}

TEST_F(Twilight, AWarpSymbolGlowCallsTheScriptsOnce)
{
    result_text("f.twilight_enter(100)");
    game->pass();
    stand_still();
    place<WarpSymbol_174>(player()->x + 10, player()->y + 20);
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
    walking = true;
    game->pass();
    EXPECT_EQ(charge<TwilightExitGlow_177>(TwilightExitGlow_177::exit_charge), 225);
}

// The flicker of an exit glow's width is drawn for every glow before that of its height. With the
// seed 12345 the shine's turn takes the first sample; the widths take the second and the third
// (1.087728 and 1.118084 of 0.8), the heights the fourth and the fifth (1.101283 and 1.026680 of
// 0.6).
TEST_F(Twilight, TwoExitGlowsDrawTheirWidthsBeforeTheirHeights)
{
    result_text("f.twilight_enter(100)");
    game->pass();
    Active* glows[] = {first_instance<TwilightExitGlow_177>(frame()), place<TwilightExitGlow_177>(0, 0, 0)};
    for (Active* glow : glows)
        set_value(glow, TwilightExitGlow_177::exit_charge, 0);
    set_random_seed(12345);
    frame().events_twilight();
    EXPECT_NEAR(glows[0]->x_scale, 0.870183, 1e-5);
    EXPECT_NEAR(glows[1]->x_scale, 0.894467, 1e-5);
    EXPECT_NEAR(glows[0]->y_scale, 0.660770, 1e-5);
    EXPECT_NEAR(glows[1]->y_scale, 0.616008, 1e-5);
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
