// Dangers kill the player's bodies and robots by their causes; a death plays its cause, calls the
// scripts, counts down and hands over to room loading.
#include <gmock/gmock.h>

#include "engine/data/python_bridge.h"
#include "engine/objects/selection.h"
#include "tests/game/events/game_frame_test.h"
#include "game/events/event_list/event_objects.h"

namespace {

class DeathTest : public GameFrameTest {
protected:
    void SetUp() override
    {
        GameFrameTest::SetUp();
        frame().group_flags.fill(0);
        frame().sound_events_on = false;
        for (Frame3Group group : {group_running_game, group_in_room_play, group_character})
            frame().group_flags[group] = 1;
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name + ' ' + ' '.join(arguments))\n"));
    }
    FrameObject* record() { return &first(CommonPlayerVariablesResettedOnDeath_69::type_id); }
    FrameObject* player_settings() { return &first(CommonPlayerSettings_79::type_id); }
    std::string heard() { return result_text("'; '.join(heard)"); }
    template <typename Type>
    static FrameObject* make(DeathTest& test, int x, int y)
    {
        return test.place<Type>(x, y);
    }
    using Maker = FrameObject* (*)(DeathTest&, int, int);
};

TEST_F(DeathTest, EachDangerTypeKillsTheBallByItsOwnCause)
{
    struct Case {
        const char* type;
        Maker make;
        const char* cause;  // "" : the ball survives
    } cases[] = {
        {"PlasmaPulseBullet", &make<PlasmaPulseBullet_33>, "Energy"},
        {"Lava", &make<Lava_64>, "Lava"},
        {"LaserBullet", &make<LaserBullet_72>, "Energy"},
        {"WaterObjects", &make<WaterObjects_73>, ""},
        {"RobotKillerBullet", &make<RobotKillerBullet_80>, ""},
        {"ElectricBullet", &make<ElectricBullet_89>, "Energy"},
        {"AttackBlock", &make<AttackBlock_91>, ""},
        {"Dropper", &make<Dropper_97>, ""},
        {"DropAndShapeShifterBullet", &make<DropAndShapeShifterBullet_98>, ""},
        {"ConductorBlock", &make<ConductorBlock_99>, ""},
        {"GhostBullet", &make<GhostBullet_103>, "Energy"},
        {"HideBlock", &make<HideBlock_114>, ""},
        {"HeatSeekerBullet", &make<HeatSeekerBullet_117>, "Energy"},
        {"Slime", &make<Slime_122>, "Slime"},
        {"InvisibleKillSprite", &make<InvisibleKillSprite_184>, "Invisible Kill Sprite"},
        {"DangerSyncBlock", &make<DangerSyncBlock_209>, "Lava"},
    };
    frame().group_flags[group_player] = 1;
    frame().group_flags[group_ball] = 1;
    Ball_53* ball = place<Ball_53>(300, 200);
    for (const Case& c : cases) {
        frame().group_flags[group_death] = 0;
        set_string(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause, "none");
        set_value(record(), CommonPlayerVariablesResettedOnDeath_69::death_delay, 0);
        FrameObject* danger = c.make(*this, ball->x, ball->y);
        frame().run_foreach_loop(loop_ball_death_check, make_selection(danger));
        const bool dies = *c.cause != 0;
        EXPECT_EQ(frame().group_flags[group_death], dies) << c.type;
        EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), dies ? c.cause : "none")
            << c.type;
        EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_delay), dies ? 100 : 0)
            << c.type << ": the death delay";
        EXPECT_EQ(string_of(danger, Danger::victim), dies ? "Ball" : "") << c.type;
        danger->destroy();
    }
}

// Neither a shape shifter's bullet nor a LAZA shot kills the player: no danger list names a LAZA
// shot, and a shape shifter's bullet deals the empty cause, to which the player is immune.
TEST_F(DeathTest, ShapeShifterBulletsAndLazaShotsDoNotKillThePlayer)
{
    for (Frame3Group group : {group_player, group_player_movement, group_ball, group_shape_shifters})
        frame().group_flags[group] = 1;
    set_string(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause, "none");
    const SelectionList bodies = {place<Quobb_52>(300, 200), place<Ball_53>(600, 200)};
    for (FrameObject* body : bodies) {
        FrameObject* shifter = place<ShapeShifter_145>(body->x, body->y);
        frame().run_foreach_loop(loop_shape_shifter_shoot, make_selection(shifter));
        FrameObject* bullet = type_instances<DropAndShapeShifterBullet_98>(frame()).back();
        bullet->set_position(body->x, body->y);
        FrameObject* laza_shot = place<LAZA_254>(body->x, body->y);
        EXPECT_TRUE(bullet->overlaps(body) && laza_shot->overlaps(body)) << body->name << ": both shots hit it";
    }
    const SelectionList dangers = frame().qualifier_instances(qualifier_danger);
    frame().run_foreach_loop(loop_quobb_death_check, dangers);
    frame().run_foreach_loop(loop_ball_death_check, dangers);
    EXPECT_FALSE(frame().group_flags[group_death]);
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), "none");
}

TEST_F(DeathTest, TheWholeCauseMustBeInTheImmunityList)
{
    struct Case {
        const char* immunities;
        const char* cause;
        bool dies;
    } cases[] = {
        {"||Kill Robot|", "Lava", true},      {"||Kill Robot|", "", false},
        {"||Kill Robot|Lava|", "Lava", false}, {"||Kill Robot|Lava|", "Lava Flow", true},
        {"|Lava Flow|", "Lava", true},
    };
    frame().group_flags[group_player] = 1;
    frame().group_flags[group_player_movement] = 1;
    Quobb_52* character = place<Quobb_52>(300, 200);
    FrameObject* danger = place<DangerSyncBlock_209>(character->x, character->y);
    for (const Case& c : cases) {
        frame().group_flags[group_death] = 0;
        set_string(player_settings(), CommonPlayerSettings_79::immunities, c.immunities);
        set_string(danger, DangerSyncBlock_209::cause, c.cause);
        set_string(danger, DangerSyncBlock_209::victim, "");
        frame().run_foreach_loop(loop_quobb_death_check, make_selection(danger));
        EXPECT_EQ(frame().group_flags[group_death], c.dies) << c.immunities << " " << c.cause;
        EXPECT_EQ(string_of(danger, DangerSyncBlock_209::victim), c.dies ? "Quobb" : "")
            << c.immunities << " " << c.cause;
    }
}

TEST_F(DeathTest, ChecksRunOnlyWhileTheirBodysGroupRuns)
{
    Quobb_52* character = place<Quobb_52>(300, 200);
    Ball_53* ball = place<Ball_53>(500, 200);
    FrameObject* near_character = place<Lava_64>(character->x, character->y);
    FrameObject* near_ball = place<Lava_64>(ball->x, ball->y);
    frame().group_flags[group_player] = 1;  // neither the movement nor the ball group is on
    frame().run_foreach_loop(loop_quobb_death_check, make_selection(near_character));
    frame().run_foreach_loop(loop_ball_death_check, make_selection(near_ball));
    EXPECT_FALSE(frame().group_flags[group_death]);
}

TEST_F(DeathTest, TheLastDangerOfTheWalkGivesTheCause)
{
    frame().group_flags[group_player] = 1;
    frame().group_flags[group_ball] = 1;
    Ball_53* ball = place<Ball_53>(300, 200);
    place<Slime_122>(ball->x, ball->y);
    place<PlasmaPulseBullet_33>(ball->x, ball->y);
    frame().run_foreach_loop(loop_ball_death_check, frame().qualifier_instances(qualifier_danger));
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), "Slime")
        << "slime comes after the plasma bullet among the dangers";
}

TEST_F(DeathTest, ARobotDiesOfTheCausesOfItsKillListWithAllItsParts)
{
    struct Case {
        const char* name;
        Maker make;
        bool with_arms;
        bool killed;
    } cases[] = {
        {"lava", &make<Lava_64>, true, true},
        {"slime", &make<Slime_122>, true, true},
        {"robot killer bullet", &make<RobotKillerBullet_80>, true, true},
        {"ghost bullet", &make<GhostBullet_103>, true, false},
        {"lava, but no arms", &make<Lava_64>, false, false},
    };
    for (const Case& c : cases) {
        FrameObject* engine = place<NullEngine_39>(400, 300);
        FrameObject* sensor = place<NullSensor_37>(420, 300);
        FrameObject* arms = place<NullArms_38>(440, 300);
        FrameObject* other_robot = place<NullSensor_37>(460, 300);
        for (FrameObject* part : {engine, sensor, arms})
            set_value(part, RobotPart::robot_id, 7);
        set_value(other_robot, RobotPart::robot_id, 8);
        if (!c.with_arms)
            set_value(arms, RobotPart::robot_id, 8);  // the arms of another robot
        FrameObject* danger = c.make(*this, engine->x, engine->y);
        const std::size_t effects = type_instances<GlowSmokeEffect_55>(frame()).size();

        frame().foreach_instance[loop_robot_death_check_engine] = engine;
        frame().foreach_robot_death_check_danger(danger);
        for (FrameObject* part : {engine, sensor, arms})
            EXPECT_EQ(part->destroying, c.killed) << c.name;
        EXPECT_FALSE(other_robot->destroying) << c.name;
        EXPECT_EQ(string_of(danger, Danger::victim), c.killed ? "Robot" : "") << c.name;
        EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), effects + (c.killed ? 1 : 0)) << c.name;
        EXPECT_EQ(with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::sound, "Orb Hit Robot").size(),
                  c.killed ? 1u : 0u)
            << c.name;
        for (FrameObject* made : {engine, sensor, arms, other_robot, danger})
            made->destroy();
        destroy_all(type_instances<GlowSmokeEffect_55>(frame()));
        destroy_all(type_instances<SFXEmitter_153>(frame()));
        game->pass();
    }
}

class DeathSequence : public DeathTest {
protected:
    // A player that dies of the cause with the delay; the ball as its body.
    Ball_53* die(const std::string& cause, double delay)
    {
        Ball_53* ball = place<Ball_53>(300, 200);
        set_string(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause, cause);
        set_value(record(), CommonPlayerVariablesResettedOnDeath_69::death_handled, 0);
        set_value(record(), CommonPlayerVariablesResettedOnDeath_69::death_delay, delay);
        frame().group_flags[group_death] = 1;
        return ball;
    }
    std::size_t sounds(const std::string& name)
    {
        return with_string(type_instances<SFXEmitter_153>(frame()), SFXEmitter_153::sound, name).size();
    }
};

TEST_F(DeathSequence, TheDelayRunsDownAndRoomLoadingPlacesThePlayerAgain)
{
    struct Case {
        double delay;
        int ticks;  // until the respawn, the death tick included
    } cases[] = {{2, 3}, {0, 1}};
    for (const Case& c : cases) {
        frame().group_flags[group_running_game] = 1;
        frame().group_flags[group_room_loading] = 0;
        set_value(&first(FrameVariables_57::type_id), FrameVariables_57::room_after_death, 0);
        first(Blackout_147::type_id).set_visible(false);
        result_text("heard.clear()");
        Ball_53* ball = die("Twilight Timeout", c.delay);
        for (int tick = 1; tick < c.ticks; ++tick) {
            game->pass();
            EXPECT_FALSE(ball->visible) << "hidden from the death tick on";
            EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::respawn_ticks), c.delay - tick);
            EXPECT_TRUE(frame().flag_is_set(group_running_game)) << "delay " << c.delay << ", tick " << tick;
        }
        game->pass();
        EXPECT_TRUE(frame().flag_is_set(group_room_loading)) << "delay " << c.delay;
        EXPECT_FALSE(frame().flag_is_set(group_running_game));
        EXPECT_FALSE(frame().flag_is_set(group_death));
        EXPECT_EQ(value_of(&first(FrameVariables_57::type_id), FrameVariables_57::room_after_death), 1)
            << "placed after a death";
        EXPECT_TRUE(first(Blackout_147::type_id).visible);
        EXPECT_TRUE(type_instances<Ball_53>(frame()).empty()) << "the body was removed";
        EXPECT_EQ(heard(), "death Twilight Timeout") << "one hook per death";
    }
}

TEST_F(DeathSequence, EachCauseHasItsEffectsAndItsSound)
{
    ini(SoundsIni_7::type_id).write_string("Death: Slime", "Files", "slime.wav");
    struct Case {
        const char* cause;
        std::size_t effects;
        int first_red;  // of the first effect's blend colour
        bool sound;
    } cases[] = {
        {"Energy", 3, 255, false},        {"Lava", 3, 255, false},          {"Invisible Kill Sprite", 3, 255, false},
        {"Slime", 3, 0, true},            {"Enter Twilight", 2, 255, false}, {"Exit Twilight", 1, 255, false},
        {"Teleport", 2, 255, false},      {"Twilight Timeout", 0, 0, false}, {"Kill Robot", 0, 0, false},
    };
    for (const Case& c : cases) {
        frame().group_flags[group_running_game] = 1;
        die(c.cause, 100);
        game->pass();
        const SelectionList& effects = type_instances<GlowSmokeEffect_55>(frame());
        EXPECT_EQ(effects.size(), c.effects) << c.cause;
        if (!effects.empty()) {
            EXPECT_EQ(effects.front()->blend_color.r, c.first_red) << c.cause;
        }
        EXPECT_EQ(sounds("Death: " + std::string(c.cause)), c.sound ? 1u : 0u) << c.cause;
        game->pass();
        EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), c.effects) << c.cause << ": made once";
        destroy_all(type_instances<GlowSmokeEffect_55>(frame()));
        destroy_all(type_instances<SFXEmitter_153>(frame()));
        destroy_all(type_instances<Ball_53>(frame()));
        game->pass();
    }
}

TEST_F(DeathSequence, ADeathStopsTheSoundsThatStopAtADeath)
{
    FrameObject* by_first_trigger = place<SFXEmitter_153>(0, 0);
    FrameObject* by_second_trigger = place<MusicEmitter_156>(0, 0);
    FrameObject* playing_on = place<AmbianceEmitter_154>(0, 0);
    set_string(by_first_trigger, SFXEmitter_153::stop_trigger_0, "Death");
    set_string(by_second_trigger, MusicEmitter_156::stop_trigger_1, "Death");
    set_string(playing_on, AmbianceEmitter_154::stop_trigger_0, "Room");
    die("Lava", 100);
    game->pass();
    EXPECT_EQ(value_of(by_first_trigger, SFXEmitter_153::stop_request), 1);
    EXPECT_EQ(value_of(by_second_trigger, MusicEmitter_156::stop_request), 1);
    EXPECT_EQ(value_of(playing_on, AmbianceEmitter_154::stop_request), 0);
}

TEST_F(DeathSequence, ADeathCalledDuringTheHookKeepsTheRunningDeath)
{
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    heard.append(name)\n"
                            "    f.game_trigger_death('Teleport', 0)\n"));
    die("Lava", 2);
    game->pass();
    EXPECT_EQ(heard(), "death");
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), "Teleport")
        << "the script overwrote the cause";
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::respawn_ticks), 1)
        << "but the countdown runs on the first delay";
    game->pass();
    EXPECT_TRUE(frame().flag_is_set(group_running_game));
    EXPECT_EQ(heard(), "death") << "the cause group ran once";
    game->pass();
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
}

}  // namespace
