// Dangers kill the player's bodies and robots by their causes; a death plays its cause, calls the
// scripts, counts down and hands over to room loading.
#include <gmock/gmock.h>

#include "engine/data/python_bridge.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_name.h"

namespace {

// A room in play, the character in the air at (300, 200), and scripts that record the hooks.
class DeathTest : public RoomPlayTest {
protected:
    // Set in the constructor so that the values are in place before SetUp runs; a derived fixture
    // can still alter them in its own constructor, as BallDeath does with the body.
    DeathTest()
    {
        start.x = 300, start.y = 200;
        listened_sounds = {"Orb Hit Robot", "Death: Slime"};
    }
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so without this check
        // the script below would run although the room may not be ready.
        if (HasFatalFailure())
            return;
        // Each hook becomes one entry of its name and arguments, as in "death Twilight Timeout",
        // so the arguments must be strings. The list starts empty for each test.
        ASSERT_TRUE(exec_python("heard = []\n"
                                "def script_call(name, *arguments):\n"
                                "    heard.append(name + ' ' + ' '.join(arguments))\n"));
    }
    // The events of one tick, without the end of the tick: what they destroy stays readable.
    void tick() { frame().handle_events(); }
    FrameObject* record() { return &first(CommonPlayerVariablesResettedOnDeath_69::type_id); }
    FrameObject* player_settings() { return &first(CommonPlayerSettings_79::type_id); }
    std::string heard() { return result_text("'; '.join(heard)"); }
    void expect_shots_harmless();

public:
    // Gives the makers of different types one signature, so that a single table can hold them as
    // plain function pointers. It is public because the danger table outside the class takes its
    // address.
    template <typename Type>
    static FrameObject* make(DeathTest& test, int x, int y)
    {
        return test.place<Type>(x, y);
    }
    using Maker = FrameObject* (*)(DeathTest&, int, int);
};

// The same, the player being the ball.
class BallDeath : public DeathTest {
protected:
    // The base constructor has already run, so the ball keeps the start position (300, 200).
    BallDeath() { start.body = "Ball"; }
};

struct DangerCase {
    const char* type;
    DeathTest::Maker make;
    const char* cause;  // "" : the ball survives
};

const DangerCase danger_cases[] = {
    {"PlasmaPulseBullet", &DeathTest::make<PlasmaPulseBullet_33>, "Energy"},
    {"Lava", &DeathTest::make<Lava_64>, "Lava"},
    {"LaserBullet", &DeathTest::make<LaserBullet_72>, "Energy"},
    {"WaterObjects", &DeathTest::make<WaterObjects_73>, ""},
    {"RobotKillerBullet", &DeathTest::make<RobotKillerBullet_80>, ""},
    {"ElectricBullet", &DeathTest::make<ElectricBullet_89>, "Energy"},
    {"AttackBlock", &DeathTest::make<AttackBlock_91>, ""},
    {"Dropper", &DeathTest::make<Dropper_97>, ""},
    {"DropAndShapeShifterBullet", &DeathTest::make<DropAndShapeShifterBullet_98>, ""},
    {"ConductorBlock", &DeathTest::make<ConductorBlock_99>, ""},
    {"GhostBullet", &DeathTest::make<GhostBullet_103>, "Energy"},
    {"HideBlock", &DeathTest::make<HideBlock_114>, ""},
    {"HeatSeekerBullet", &DeathTest::make<HeatSeekerBullet_117>, "Energy"},
    {"Slime", &DeathTest::make<Slime_122>, "Slime"},
    {"InvisibleKillSprite", &DeathTest::make<InvisibleKillSprite_184>, "Invisible Kill Sprite"},
    {"DangerSyncBlock", &DeathTest::make<DangerSyncBlock_209>, "Lava"},
};

class DangerType : public BallDeath, public testing::WithParamInterface<DangerCase> {};

TEST_P(DangerType, KillsTheBallByItsOwnCause)
{
    const DangerCase& c = GetParam();
    // Marker values that a death would replace: "none" tells an untouched cause from an empty one,
    // and 0 differs from the 100 that a deadly danger sets.
    set_string(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause, "none");
    set_value(record(), CommonPlayerVariablesResettedOnDeath_69::death_delay, 0);
    FrameObject* danger = c.make(*this, player()->x, player()->y);
    tick();
    const bool dies = *c.cause != 0;
    EXPECT_EQ(frame().flag_is_set(group_death), dies);
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), dies ? c.cause : "none");
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_delay), dies ? 100 : 0)
        << "the death delay";
    EXPECT_EQ(string_of(danger, Danger::victim), dies ? "Ball" : "");
}

INSTANTIATE_TEST_SUITE_P(EachDanger, DangerType, testing::ValuesIn(danger_cases),
                         [](const auto& info) { return test_name(info.param.type); });

// Neither a shape shifter's bullet nor a LAZA shot kills the player: no danger list names a LAZA
// shot, and a shape shifter's bullet deals the empty cause, to which the player is immune. Both
// hit the body in the tick's checks.
void DeathTest::expect_shots_harmless()
{
    set_string(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause, "none");
    FrameObject* body = player();
    FrameObject* shifter = place<ShapeShifter_145>(body->x, body->y);
    frame().switch_on_creature_group(group_shape_shifters);  // as in a tick: a shape shifter is there
    // The shot is made by running the shooting loop for this one shifter, so that the bullet
    // carries what a real shot gives it; a bullet placed directly would not go through that code.
    frame().run_foreach_loop(loop_shape_shifter_shoot, make_selection(shifter));
    FrameObject* bullet = type_instances<DropAndShapeShifterBullet_98>(frame()).back();
    bullet->set_position(body->x, body->y);
    FrameObject* laza_shot = place<LAZA_254>(body->x, body->y);
    // Proves that both shots touch the body; without this the test would also pass if they missed.
    EXPECT_TRUE(bullet->overlaps(body) && laza_shot->overlaps(body)) << body->name << ": both shots hit it";
    tick();
    EXPECT_FALSE(frame().flag_is_set(group_death)) << body->name;
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), "none") << body->name;
}

TEST_F(DeathTest, ShapeShifterBulletsAndLazaShotsDoNotKillTheCharacter)
{
    expect_shots_harmless();
}

TEST_F(BallDeath, ShapeShifterBulletsAndLazaShotsDoNotKillTheBall)
{
    expect_shots_harmless();
}

struct ImmunityCase {
    const char* immunities;
    const char* cause;
    bool dies;
};

// The results are those of a search for the cause with a bar on each side. "Lava" is thus not
// found in "|Lava Flow|", nor "Lava Flow" in "||Kill Robot|Lava|", while the empty cause becomes
// "||" and is found at the start of "||Kill Robot|".
const ImmunityCase immunity_cases[] = {
    {"||Kill Robot|", "Lava", true},      {"||Kill Robot|", "", false},
    {"||Kill Robot|Lava|", "Lava", false}, {"||Kill Robot|Lava|", "Lava Flow", true},
    {"|Lava Flow|", "Lava", true},
};

class Immunity : public DeathTest, public testing::WithParamInterface<ImmunityCase> {};

TEST_P(Immunity, TheWholeCauseMustBeInTheImmunityList)
{
    const ImmunityCase& c = GetParam();
    FrameObject* danger = place<DangerSyncBlock_209>(player()->x, player()->y);
    set_string(player_settings(), CommonPlayerSettings_79::immunities, c.immunities);
    // The cause is set on the placed block itself, so that one danger type can deal every cause of
    // the table.
    set_string(danger, DangerSyncBlock_209::cause, c.cause);
    tick();
    EXPECT_EQ(frame().flag_is_set(group_death), c.dies);
    EXPECT_EQ(string_of(danger, DangerSyncBlock_209::victim), c.dies ? "Quobb" : "");
}

INSTANTIATE_TEST_SUITE_P(Lists, Immunity, testing::ValuesIn(immunity_cases),
                         [](const auto& info) {
                             // The index keeps the names unique, which GoogleTest demands, even
                             // where two pairs differ only in characters that a test name cannot
                             // hold.
                             return test_name(std::string(info.param.immunities) + " " + info.param.cause + " " +
                                              std::to_string(info.index));
                         });

// Between ticks the bodies' groups are off: a check run then finds no victim.
TEST_F(DeathTest, TheCharactersCheckRunsOnlyWhileItsGroupRuns)
{
    FrameObject* near_character = place<Lava_64>(player()->x, player()->y);
    frame().run_foreach_loop(loop_quobb_death_check, make_selection(near_character));
    EXPECT_FALSE(frame().flag_is_set(group_death));
}

TEST_F(BallDeath, TheBallsCheckRunsOnlyWhileItsGroupRuns)
{
    // Lava on the ball kills it in a full tick, as the danger table shows. Here only the check
    // loop is run, so the flag must stay off.
    FrameObject* near_ball = place<Lava_64>(player()->x, player()->y);
    frame().run_foreach_loop(loop_ball_death_check, make_selection(near_ball));
    EXPECT_FALSE(frame().flag_is_set(group_death));
}

TEST_F(BallDeath, TheLastDangerOfTheWalkGivesTheCause)
{
    // The slime is made first, so if the order of creation decided, the cause would end as
    // "Energy" from the plasma bullet.
    place<Slime_122>(player()->x, player()->y);
    place<PlasmaPulseBullet_33>(player()->x, player()->y);
    tick();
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
    // Each round builds a robot of parts that share id 7, with a sensor of robot 8 beside them
    // that must survive. The danger is placed on the engine only; the sensor and arms are found by
    // their id.
    for (const Case& c : cases) {
        FrameObject* engine = place<NullEngine_39>(400, 300);
        FrameObject* sensor = place<NullSensor_37>(420, 300);
        FrameObject* arms = place<NullArms_38>(440, 300);
        FrameObject* other_robot = place<NullSensor_37>(460, 300);
        for (FrameObject* part : {engine, sensor, arms})
            set_value(part, RobotPart::robot_id, 7);
        set_value(other_robot, RobotPart::robot_id, 8);
        // Without arms of its own robot 7 is incomplete, and then even lava destroys none of its
        // parts.
        if (!c.with_arms)
            set_value(arms, RobotPart::robot_id, 8);  // the arms of another robot
        FrameObject* danger = c.make(*this, engine->x, engine->y);
        // Counted before the check, so that only the effects of this round are compared: one for
        // the whole robot, not one for each part.
        const std::size_t effects = type_instances<GlowSmokeEffect_55>(frame()).size();

        // Stores the engine that the outer loop would stand at, then calls the inner step for a
        // single danger. The engine must be in its slot before that call.
        frame().foreach_instance[loop_robot_death_check_engine] = engine;
        frame().foreach_robot_death_check_danger(danger);
        for (FrameObject* part : {engine, sensor, arms})
            EXPECT_EQ(part->destroying, c.killed) << c.name;
        EXPECT_FALSE(other_robot->destroying) << c.name;
        EXPECT_EQ(string_of(danger, Danger::victim), c.killed ? "Robot" : "") << c.name;
        EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size(), effects + (c.killed ? 1 : 0)) << c.name;
        EXPECT_EQ(sounds_asked_for(), c.killed ? std::vector<std::string>{"Orb Hit Robot"} : std::vector<std::string>{})
            << c.name;
        // The next round puts its parts at the same positions with the same ids, so what is left
        // of this one could be counted or killed there. The pass lets the destruction take effect,
        // and the sounds are forgotten last so that the next round's list starts empty.
        for (FrameObject* made : {engine, sensor, arms, other_robot, danger})
            made->destroy();
        destroy_all(type_instances<GlowSmokeEffect_55>(frame()));
        game->pass();
        forget_sounds();
    }
}

// A player, the ball, that dies of a cause with a delay, as the scripts kill it.
class DeathSequence : public BallDeath {
protected:
    void die(const std::string& cause, double delay)
    {
        // The cast writes the delay as a whole number, 2 rather than 2.000000. The cause goes
        // between single quotes and must not contain one.
        call("f.game_trigger_death('" + cause + "', " + std::to_string(static_cast<int>(delay)) + ")");
    }
};

TEST_F(DeathSequence, TheDelayRunsDownAndRoomLoadingPlacesThePlayerAgain)
{
    // A delay of n takes n + 1 ticks. With delay 2 the counter reads 1 after the first pass and 0
    // after the second, both still in running play, and the third pass starts room loading. With
    // delay 0 the inner loop is skipped and the first pass does so.
    struct Case {
        double delay;
        int ticks;  // until the respawn, the death tick included
    } cases[] = {{2, 3}, {0, 1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(play()) << "delay " << c.delay << ": the room of the last respawn is loaded";
        EXPECT_FALSE(first(Blackout_147::type_id).visible);
        result_text("heard.clear()");
        // Fetched anew for each case, since the respawn removes the body; the pointer must not be
        // used after the last pass.
        FrameObject* ball = player();
        die("Twilight Timeout", c.delay);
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

struct CauseCase {
    const char* cause;
    std::size_t effects;
    int first_red;  // of the first effect's blend colour
    bool sound;     // the world's sound list has "Death: Slime" only
};

// Where no effect is expected, the red value is a filler that is never compared; for "Slime" the 0
// is a real expectation.
const CauseCase cause_cases[] = {
    {"Energy", 3, 255, false},        {"Lava", 3, 255, false},          {"Invisible Kill Sprite", 3, 255, false},
    {"Slime", 3, 0, true},            {"Enter Twilight", 2, 255, false}, {"Exit Twilight", 1, 255, false},
    {"Teleport", 2, 255, false},      {"Twilight Timeout", 0, 0, false}, {"Kill Robot", 0, 0, false},
};

class DeathCause : public DeathSequence, public testing::WithParamInterface<CauseCase> {};

TEST_P(DeathCause, HasItsEffectsAndItsSound)
{
    const CauseCase& c = GetParam();
    const std::size_t before = type_instances<GlowSmokeEffect_55>(frame()).size();
    // A delay of 100 keeps room loading out of the two passes, so that the effects can be counted
    // again after the second.
    die(c.cause, 100);
    game->pass();
    const SelectionList& effects = type_instances<GlowSmokeEffect_55>(frame());
    EXPECT_EQ(effects.size() - before, c.effects);
    if (effects.size() > before) {
        EXPECT_EQ(effects[before]->blend_color.r, c.first_red);
    }
    EXPECT_EQ(sounds_asked_for(), c.sound ? std::vector<std::string>{"Death: Slime"} : std::vector<std::string>{});
    game->pass();
    EXPECT_EQ(type_instances<GlowSmokeEffect_55>(frame()).size() - before, c.effects) << "made once";
}

INSTANTIATE_TEST_SUITE_P(EachCause, DeathCause, testing::ValuesIn(cause_cases),
                         [](const auto& info) { return test_name(info.param.cause); });

TEST_F(DeathSequence, ADeathStopsTheSoundsThatStopAtADeath)
{
    // Two emitters name "Death" in different trigger slots, which shows that either slot is
    // enough; the third names another trigger and must get no request.
    FrameObject* by_first_trigger = place<SFXEmitter_153>(0, 0);
    FrameObject* by_second_trigger = place<MusicEmitter_156>(0, 0);
    FrameObject* playing_on = place<AmbianceEmitter_154>(0, 0);
    set_string(by_first_trigger, SFXEmitter_153::stop_trigger_0, "Death");
    set_string(by_second_trigger, MusicEmitter_156::stop_trigger_1, "Death");
    set_string(playing_on, AmbianceEmitter_154::stop_trigger_0, "Room");
    die("Lava", 100);
    tick();
    EXPECT_EQ(value_of(by_first_trigger, SFXEmitter_153::stop_request), 1);
    EXPECT_EQ(value_of(by_second_trigger, MusicEmitter_156::stop_request), 1);
    EXPECT_EQ(value_of(playing_on, AmbianceEmitter_154::stop_request), 0);
}

TEST_F(DeathSequence, ADeathCalledDuringTheHookKeepsTheRunningDeath)
{
    // Replaces the function from SetUp with one that asks for another death from inside the hook.
    // It records the name alone, so the entry reads "death" without a cause.
    ASSERT_TRUE(exec_python("def script_call(name, *arguments):\n"
                            "    heard.append(name)\n"
                            "    f.game_trigger_death('Teleport', 0)\n"));
    die("Lava", 2);
    game->pass();
    EXPECT_EQ(heard(), "death");
    EXPECT_EQ(string_of(record(), CommonPlayerVariablesResettedOnDeath_69::death_cause), "Teleport")
        << "the script overwrote the cause";
    // The first delay gives 2 - 1 = 1 here; with the script's delay of 0 the room would already be
    // loading.
    EXPECT_EQ(value_of(record(), CommonPlayerVariablesResettedOnDeath_69::respawn_ticks), 1)
        << "but the countdown runs on the first delay";
    game->pass();
    EXPECT_TRUE(frame().flag_is_set(group_running_game));
    EXPECT_EQ(heard(), "death") << "the cause group ran once";
    game->pass();
    EXPECT_TRUE(frame().flag_is_set(group_room_loading));
}

}  // namespace
