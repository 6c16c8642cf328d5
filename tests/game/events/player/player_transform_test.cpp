// The player's head events: the transformation between the character and the ball, the held orb
// charge with its sound, and the orb powers with the flight that carries them on.
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>

#include "game/events/event_list/globals.h"
#include "tests/game/events/player/player_fixture.h"
#include "tests/support/test_name.h"

namespace {

using testing::Contains;
using testing::ElementsAre;

class PlayerHead : public PlayerTest {
public:
    void own_transformation(bool owned = true)
    {
        ini(Savedata_85::type_id).write_number("Powers", "Character Transform", owned ? 1 : 0);
    }
    // Runs the tick's passes of the main loop that end it: the queued bodies are removed.
    void finish_tick()
    {
        set_input(InputVariables_50::transform_pressed, 0);
        set_input(InputVariables_50::power_pressed, 0);
        game->pass();
    }
};

TEST_F(PlayerHead, TheTransformInputTurnsTheCharacterIntoTheBallAndBack)
{
    own_transformation();
    character->set_position(300, 200);
    set(Quobb_52::speed_x, 150);
    set_input(InputVariables_50::transform_pressed, 1);
    tick();
    ASSERT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    auto* ball = first_instance<Ball_53>(frame());
    EXPECT_EQ(ball->x, 300);
    EXPECT_EQ(ball->y, 200);
    EXPECT_EQ(value_of(ball, Ball_53::speed_x), 150);
    EXPECT_EQ(value_of(ball, Ball_53::roll_speed), 2);
    EXPECT_TRUE(character->destroying);
    EXPECT_TRUE(companion->destroying);
    EXPECT_THAT(sounds(), ElementsAre("Player Transform"));
    EXPECT_FALSE(frame().flag_is_set(group_player_transform));
    EXPECT_FALSE(frame().flag_is_set(group_player_movement));  // both bodies exist in this tick

    finish_tick();
    set_value(ball, Ball_53::speed_x, -75);
    set_input(InputVariables_50::transform_pressed, 1);
    tick();
    ASSERT_EQ(type_instances<Quobb_52>(frame()).size(), 1u);
    EXPECT_EQ(value_of(first_instance<Quobb_52>(frame()), Quobb_52::speed_x), -75);
    EXPECT_EQ(type_instances<QuobbAdditionalValues_123>(frame()).size(), 1u);
    EXPECT_TRUE(ball->destroying);
}

TEST_F(PlayerHead, TheTransformInputNeedsThePowerAndOneBody)
{
    own_transformation(false);
    set_input(InputVariables_50::transform_pressed, 1);
    tick();
    EXPECT_TRUE(type_instances<Ball_53>(frame()).empty());
    own_transformation();
    set_input(InputVariables_50::transform_pressed, 1);
    tick();  // the tick of a transformation: the new body is made, the old one goes at its end
    ASSERT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    ASSERT_EQ(type_instances<Quobb_52>(frame()).size(), 1u);
    set_input(InputVariables_50::transform_pressed, 1);
    tick();  // still in it: both bodies exist
    EXPECT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    EXPECT_EQ(type_instances<Quobb_52>(frame()).size(), 1u);
}

// A save whose "Player Color" lies beyond an int's range. Every body, placed by the room load or
// made by a transformation, takes the colour saturated to the nearest int: the largest has white
// in its low three bytes, the smallest black. 2^32 + 255 would be red alone if it wrapped.
struct ColorCase {
    const char* name;
    const char* saved;
    int component;  // red, green and blue alike
};

const ColorCase color_cases[] = {
    {"above the int range", "4294967551", 255},
    {"below the int range", "-4294967551", 0},
};

class OutOfRangeColor : public PlayerHead, public testing::WithParamInterface<ColorCase> {
protected:
    void write_world() override
    {
        PlayerHead::write_world();
        edit_ini_file(world, default_save_path(world),
                      [](INI& save) { save.write_string("General", "Player Color", GetParam().saved); });
    }
    static void expect_color(const FrameObject* body, const char* which)
    {
        const int component = GetParam().component;
        EXPECT_EQ(body->blend_color.r, component) << which;
        EXPECT_EQ(body->blend_color.g, component) << which;
        EXPECT_EQ(body->blend_color.b, component) << which;
    }
};

TEST_P(OutOfRangeColor, EveryBodySaturatesTheSavedColor)
{
    expect_color(character, "the character placed by the room load");
    own_transformation();
    set_input(InputVariables_50::transform_pressed, 1);
    tick();
    ASSERT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    expect_color(first_instance<Ball_53>(frame()), "the ball");
    finish_tick();
    set_input(InputVariables_50::transform_pressed, 1);
    tick();
    ASSERT_EQ(type_instances<Quobb_52>(frame()).size(), 1u);
    expect_color(first_instance<Quobb_52>(frame()), "the character made from the ball");
}

INSTANTIATE_TEST_SUITE_P(SavedColors, OutOfRangeColor, testing::ValuesIn(color_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// The music's pattern of a room with a transform source says when the player is the ball: "X" in
// the second half of the music.
class MusicPattern : public PlayerHead {
public:
    void SetUp() override
    {
        PlayerHead::SetUp();
        if (HasFatalFailure())
            return;
        frame().global_strings->set(GlobalString::scratch_text, "____XXXX");
        frame().global_values->set(GlobalValue::scratch_b, 8000);  // the music's length in milliseconds
    }
    // No music emitter plays: the globals hold the position, as the playing music's event leaves
    // them (which also clears the "X" flag).
    void at_ms(double position)
    {
        frame().global_values->set(GlobalValue::scratch_a, position);
        frame().global_values->set(GlobalValue::scratch_c, 0);
        tick();
    }
};

class TransformSource : public MusicPattern {
public:
    TransformSource() { room.settings = "[General]\nTransform Source=Quobb Pattern\n"; }
};

TEST_F(TransformSource, TheBodyFollowsThePatternOnceTheLockIsSet)
{
    at_ms(1000);
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::music_lock),
              1);  // locked at the first moment that is not "X"
    EXPECT_TRUE(type_instances<Ball_53>(frame()).empty());
    at_ms(4000);
    ASSERT_EQ(type_instances<Ball_53>(frame()).size(), 1u);
    EXPECT_THAT(sounds(), ElementsAre("Player Transform Mini"));
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::transform_by_music), 0);
    EXPECT_FALSE(frame().flag_is_set(group_transform_source));
}

// A room entered as the ball, whose settings name the transform source once it has opened: at
// the load's last pass no music says "X" yet, and the ball would turn at once.
class BallInTransformSource : public MusicPattern {
public:
    BallInTransformSource()
    {
        start.x = 300, start.y = 200;
        start.body = "Ball";
    }
    void SetUp() override
    {
        MusicPattern::SetUp();
        if (HasFatalFailure())
            return;
        ini(WorldBinSettings_121::type_id).write_string("General", "Transform Source", "Quobb Pattern");
    }
};

TEST_F(BallInTransformSource, ABallEnteringAtAnXStaysABallUntilTheLockIsSet)
{
    ASSERT_TRUE(type_instances<Quobb_52>(frame()).empty());
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::music_lock, 0);
    at_ms(6000);
    EXPECT_TRUE(type_instances<Quobb_52>(frame()).empty());
    at_ms(500);  // the music starts again
    EXPECT_EQ(type_instances<Quobb_52>(frame()).size(), 1u);
    EXPECT_THAT(sounds(), Contains("Player Transform Mini"));
}

TEST_F(TransformSource, ThePlayingMusicGivesThePatternAndTheLength)
{
    INI& music = ini(MusicIni_19::type_id);
    music.write_string("Cave Theme", "Quobb Pattern", "XX__");
    music.write_number("Cave Theme", "Length", 2000);
    set_string(&music, MusicIni_19::sync_source, "Cave Theme");
    set_string(place<MusicEmitter_156>(0, 0), MusicEmitter_156::track, "Cave Theme");
    tick();
    EXPECT_EQ(frame().global_strings->get(GlobalString::scratch_text), "XX__");
    EXPECT_EQ(frame().global_values->get(GlobalValue::scratch_b), 2000);
    EXPECT_EQ(frame().global_values->get(GlobalValue::scratch_c), 1);  // a music standing at its start: "X"
}

TEST_F(PlayerHead, AHeldChargeRunsDownWithItsHoldSound)
{
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge, 2);
    tick();
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), 1);
    EXPECT_THAT(sounds(), ElementsAre("Orb Hold Loop"));
    auto* hold = first_instance<SFXEmitter_153>(frame());
    EXPECT_EQ(value_of(hold, SFXEmitter_153::tracking), 2) << "tracked, and started by the sound chain";
    EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), 1u);
    tick();
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), 0);
    EXPECT_EQ(value_of(hold, SFXEmitter_153::stop_request), 1);
    EXPECT_THAT(sounds(), ElementsAre("Orb Hold Loop", "Orb Release"));
}

struct PowerCase {
    const char* name;
    double charge, kind;
    const char* sound;
    std::function<void(PlayerHead&)> check;
};

const PowerCase power_cases[] = {
    {"no orb", 0, 1, "Orb N/A", [](PlayerHead& t) { EXPECT_EQ(t.value(Quobb_52::power_timer), 0); }},
    {"orb jump", 5, 0, "Orb Activate Jump",
     [](PlayerHead& t) {
         EXPECT_EQ(t.value(Quobb_52::speed_y), -1200);
         EXPECT_EQ(t.value(Quobb_52::on_wall), 0);
     }},
    {"flight", 5, 1, "Orb Activate Flight",
     [](PlayerHead& t) {
         EXPECT_EQ(t.value(Quobb_52::power_timer), 169);  // the flight group ran in the same tick
         EXPECT_EQ(t.value(Quobb_52::power_kind), 0);
         EXPECT_THAT(t.sounds(), Contains("Orb Flight Loop"));
         EXPECT_EQ(t.character->get_animation(), 15);
     }},
    {"sideways dash", 5, 2, "Orb Activate Flight",
     [](PlayerHead& t) {
         EXPECT_EQ(t.value(Quobb_52::speed_x), 600);
         EXPECT_EQ(t.value(Quobb_52::speed_y), 0);
         EXPECT_EQ(t.value(Quobb_52::power_timer), 65534);
         const int colour = int(t.value(Quobb_52::trail_colour));  // blue, of a random brightness
         EXPECT_EQ(colour & 0xFFFF, 64 + 64 * 256);
         EXPECT_GE(colour >> 16, 128);
     }},
    {"upward dash", 5, 4, "Orb Activate Flight",
     [](PlayerHead& t) {
         EXPECT_EQ(t.value(Quobb_52::speed_y), -600);
         EXPECT_EQ(t.value(Quobb_52::trail_colour), double(pack_color(255, 255, 0, 0)));
     }},
    {"shot", 5, 3, "Orb Shoot",
     [](PlayerHead& t) {
         auto* bullet = first_instance<RobotKillerBullet_80>(t.frame());
         ASSERT_NE(bullet, nullptr);
         EXPECT_EQ(value_of(bullet, Moveable::velocity_x),
                   value_of(bullet, RobotKillerBullet_80::launch_speed));  // facing right, standing still
     }},
    {"invisibility", 5, 5, nullptr,
     [](PlayerHead& t) {
         EXPECT_EQ(value_of(t.companion, QuobbAdditionalValues_123::fade_ticks), 329);
         EXPECT_EQ(t.character->blend_color.a, 250);
     }},
};

class OrbPower : public PlayerHead, public testing::WithParamInterface<PowerCase> {};

TEST_P(OrbPower, ThePowerInputSpendsTheChargeOnTheOrbsPower)
{
    const PowerCase& c = GetParam();
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge, c.charge);
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_kind, c.kind);
    set_input(InputVariables_50::power_pressed, 1);
    tick();
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge), 0);
    if (c.sound) {
        EXPECT_THAT(sounds(), Contains(c.sound));
    }
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Kinds, OrbPower, testing::ValuesIn(power_cases),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_F(PlayerHead, AFlightSteersBrakesAndEndsOnASecondPress)
{
    at_rest();
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_charge, 5);
    set_value(player_variables(), CommonPlayerVariablesResettedOnDeath_69::orb_kind, 1);
    set_input(InputVariables_50::power_pressed, 1);
    tick();
    hold("Right");
    hold("Up");
    tick();
    tick();
    EXPECT_EQ(value(Quobb_52::speed_x), 120);
    EXPECT_EQ(value(Quobb_52::speed_y), -120);
    release("Right");
    tick();
    EXPECT_EQ(value(Quobb_52::speed_x), 70);
    EXPECT_EQ(value(Quobb_52::speed_y), -180);
    set_input(InputVariables_50::power_pressed, 1);
    tick();
    EXPECT_EQ(value(Quobb_52::power_timer), 0);
    EXPECT_EQ(value(Quobb_52::speed_y), -240);  // the speeds stay
    EXPECT_FALSE(frame().flag_is_set(group_orb_flight));
}

TEST_F(PlayerHead, AFlightEndsOnACollisionAndWhenItsTimeRunsOut)
{
    set(Quobb_52::power_kind, 0);
    set(Quobb_52::power_timer, 100);
    set(Quobb_52::speed_x, 300);
    set(Quobb_52::collided, 1);  // a move loop was blocked
    tick();
    EXPECT_EQ(value(Quobb_52::power_timer), 0);
    EXPECT_EQ(value(Quobb_52::speed_x), 0);
    EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), 3u);  // two trail particles and the burst

    set(Quobb_52::power_timer, 1);  // the last tick of a flight
    set(Quobb_52::speed_x, 300);
    set(Quobb_52::collided, 0);
    tick();
    EXPECT_EQ(value(Quobb_52::power_timer), 0);
    EXPECT_EQ(value(Quobb_52::speed_x), 250);  // braked, not stopped
    EXPECT_FALSE(frame().flag_is_set(group_orb_flight));
}

}  // namespace
