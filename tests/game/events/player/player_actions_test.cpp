// The character's actions over a few ticks: walking, braking, gravity and jumps on a floor, the
// display animations chosen from its state, and the step sounds.
#include <gmock/gmock.h>

#include <algorithm>

#include "game/events/event_list/globals.h"
#include "tests/game/events/player/player_fixture.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class PlayerActions : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // A fatal failure in the base set-up only returns from that function, so the character may
        // still be null here and the lines below would read through it.
        if (HasFatalFailure())
            return;
        const CollisionBox box = level_box();
        obstacle(0, box.y2, 930, 32);  // a floor right under the character
        at_rest();
    }
};

// Speeds are hundredths of a pixel per tick, so 400 moves 4 pixels. Holding a direction adds 40
// each tick up to 400, which the tenth tick reaches.
TEST_F(PlayerActions, HoldingRightOnTheGroundAcceleratesToTheTopSpeed)
{
    const int start_x = character->x;
    hold("Right");
    std::vector<double> speeds;
    for (int i = 0; i < 12; ++i) {
        tick();
        speeds.push_back(value(Quobb_52::speed_x));
    }
    EXPECT_THAT(speeds, ElementsAre(40, 80, 120, 160, 200, 240, 280, 320, 360, 400, 400, 400));
    EXPECT_EQ(value(Quobb_52::on_level), 1);
    // Each tick moves by the speed of the tick before: 0.4 + 0.8 + ... + 4.0 + 4.0 pixels.
    EXPECT_NEAR(character->x - start_x + value(Quobb_52::move_x), 26, 1e-6);
    EXPECT_EQ(character->get_animation(), 2);  // running
    // Dampening halves the 400 to 200, the highest speed that still shows walking; 201 would be
    // running.
    set_input(InputVariables_50::dampen_held, 1);  // dampened for one tick
    tick();
    EXPECT_EQ(value(Quobb_52::speed_x), 200);
    EXPECT_EQ(character->get_animation(), 1);  // walking
}

// The move comes before gravity in a tick. In the fourth tick the blocked move zeroes the speed
// and gravity then adds its 30, which is why 90 is followed by 30 and not by 0.
TEST_F(PlayerActions, StandingStillTheCharacterKeepsLandingOnTheFloor)
{
    const int start_y = character->y;
    std::vector<double> falling;
    for (int i = 0; i < 5; ++i) {
        tick();
        falling.push_back(value(Quobb_52::speed_y));
        EXPECT_EQ(value(Quobb_52::on_level), 1);
    }
    // The move gathers 0.3, 0.9 and 1.8 pixels; the step down is blocked, and the cycle starts again.
    EXPECT_THAT(falling, ElementsAre(30, 60, 90, 30, 60));
    EXPECT_EQ(character->y, start_y);
}

TEST_F(PlayerActions, AJumpRisesAndGravityBringsTheCharacterDown)
{
    // A jump needs the ground, so one tick first lets the character register the floor.
    tick();  // on the floor
    set_input(InputVariables_50::jump_pressed, 1);
    tick();
    EXPECT_EQ(value(Quobb_52::speed_y), -550);
    EXPECT_THAT(sounds(), ElementsAre("Player Jump"));
    set_input(InputVariables_50::jump_pressed, 0);
    const int lift_off = character->y;
    // Gravity takes 30 a tick from the rise: -550 + 18 * 30 = -10 is still rising, and one tick
    // more gives 20, falling.
    for (int i = 0; i < 18; ++i)
        tick();
    EXPECT_EQ(value(Quobb_52::speed_y), -10);
    EXPECT_EQ(value(Quobb_52::on_level), 0);
    EXPECT_LT(character->y, lift_off);
    EXPECT_EQ(character->get_animation(), 7);  // rising
    tick();
    EXPECT_EQ(value(Quobb_52::speed_y), 20);
    EXPECT_EQ(character->get_animation(), 8);  // falling
}

TEST_F(PlayerActions, AJumpInTheAirDoesNothing)
{
    // Clears the obstacle mask, and with it the floor laid in SetUp. The speed of 30 expected
    // below is one tick of gravity alone.
    frame().layers[2]->background->reset(true);
    set_input(InputVariables_50::jump_pressed, 1);
    tick();
    EXPECT_EQ(value(Quobb_52::speed_y), 30);
    EXPECT_THAT(sounds(), IsEmpty());
}

TEST_F(PlayerActions, FallingBesideAWallTheCharacterClingsAndClimbs)
{
    frame().layers[2]->background->reset(true);
    // A wall on the right, which the character faces, just within reach of the side probe.
    obstacle(std::max(level_box().x2, mask_box(13).x2), 0, 20, 524);
    set(Quobb_52::speed_y, 100);
    // The fall of 100 is stopped outright: clinging leaves the speed at 0, without the 30 that
    // gravity adds in free air.
    tick();
    EXPECT_EQ(value(Quobb_52::on_wall), 1);
    EXPECT_EQ(value(Quobb_52::speed_y), 0);
    EXPECT_EQ(value(Quobb_52::wall_leave), 8);
    EXPECT_EQ(character->get_animation(), 16);  // clinging still
    set_input(InputVariables_50::vertical_held, -1);  // up
    tick();
    EXPECT_EQ(value(Quobb_52::speed_y), -220);
    EXPECT_EQ(character->get_animation(), 9);  // climbing
}

struct AnimationCase {
    const char* name;
    double level, wall, speed_x, speed_y;
    bool dancing;
    int animation;
};

// The rows sit on the borders between states: 200 still walks and 201 runs, a vertical speed of 0
// in the air already counts as falling, and the wall takes precedence over the ground.
const AnimationCase animation_cases[] = {
    {"standing", 1, 0, 0, 0, false, 11},
    {"dancing", 1, 0, 0, 0, true, 17},
    {"walking right", 1, 0, 200, 0, false, 1},
    {"walking left", 1, 0, -200, 0, false, 1},
    {"running", 1, 0, 201, 0, false, 2},
    {"rising", 0, 0, 0, -5, false, 7},
    {"falling", 0, 0, 0, 0, false, 8},
    {"clinging on the ground", 1, 1, 0, 0, false, 16},
    {"climbing", 0, 1, 0, -220, false, 9},
    {"below a pixel per tick: unchanged", 1, 0, 0.5, 0, false, 0},
};

TEST_F(PlayerActions, TheAnimationFollowsTheState)
{
    auto* area = place<DancyArea_146>(0, 0);
    for (const AnimationCase& c : animation_cases) {
        SCOPED_TRACE(c.name);
        // Starting each row from 0 lets the row that expects no change be told from one that
        // merely kept the animation of the row before.
        character->set_animation(0);
        set(Quobb_52::on_level, c.level);
        set(Quobb_52::on_wall, c.wall);
        set(Quobb_52::speed_x, c.speed_x);
        set(Quobb_52::speed_y, c.speed_y);
        set_value(area, DancyArea_146::player_inside, c.dancing ? 1 : 0);
        // Only the animation events run, so no move, probe or gravity overwrites the state set
        // above.
        frame().player_animation_events();
        EXPECT_EQ(character->get_animation(), c.animation);
    }
}

struct SoundCase {
    const char* name;
    double speed_x, wall, speed_y;
    double ticks;  // of room play
    std::vector<std::string> sounds;
};

// Walking sounds every 9 ticks, running every 8 and climbing every 13. Tick 16 is silent for
// walking although running sounds on it, and 117 = 9 * 13 must not add a walking sound to the
// climb.
const SoundCase sound_cases[] = {
    {"walking on a multiple of 9", 100, 0, 0, 18, {"Player Walk"}},
    {"walking otherwise", 100, 0, 0, 16, {}},
    {"running on a multiple of 8", 300, 0, 0, 16, {"Player Run"}},
    {"climbing on a multiple of 13", 0, 1, -220, 26, {"Player Climb"}},
    {"climbing on a multiple of 9 and 13: once", 0, 1, -220, 117, {"Player Climb"}},
    {"climbing otherwise", 0, 1, -220, 25, {}},
};

TEST_F(PlayerActions, StepSoundsFollowTheTickCount)
{
    for (const SoundCase& c : sound_cases) {
        SCOPED_TRACE(c.name);
        // The list of sounds grows over the whole test, so each row compares just the entries
        // added after this count.
        const std::size_t before = sounds().size();
        set(Quobb_52::on_level, c.wall == 0 ? 1 : 0);
        set(Quobb_52::on_wall, c.wall);
        set(Quobb_52::speed_x, c.speed_x);
        set(Quobb_52::speed_y, c.speed_y);
        frame().global_values->set(GlobalValue::ticks_in_room, c.ticks);
        frame().player_animation_events();
        const std::vector<std::string> all = sounds();
        EXPECT_EQ(std::vector<std::string>(all.begin() + before, all.end()), c.sounds);
    }
}

}  // namespace
