// The character's pixel steps against the obstacle mask, the movement group around them, and
// leaving the room by an edge.
#include <gmock/gmock.h>

#include <functional>
#include <ostream>
#include <string>

#include "tests/game/events/player/player_fixture.h"
#include "tests/support/test_name.h"

namespace {

// The level mask that the character wears for its move while a power runs.
constexpr int power_level_mask = 18;

// The pixel steps in a tick of play: the character, at rest where the game started it, gets the
// speeds and the parts of a pixel that make the move of the tick, which the move loops carry out
// one pixel at a time. Its tuning has no gravity and no braking, so the tick's actions leave the
// speeds as the move left them.
class PixelMovement : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        if (HasFatalFailure())
            return;
        at_rest();
        FrameObject* tuning = first_instance<QuobbSettings_51>(frame());
        for (int index : {QuobbSettings_51::gravity, QuobbSettings_51::walk_braking, QuobbSettings_51::air_braking,
                          QuobbSettings_51::flight_braking})
            set_value(tuning, index, 0);
        box = level_box();
    }

    CollisionBox box;  // the level mask at the start; x2 and y2 lie just past it
};

struct StepCase {
    const char* name;
    std::function<void(PixelMovement&, const CollisionBox&)> obstacles;
    double timer;  // the orb power timer
    int dx, dy;
    double collided, speed;
};

const StepCase step_cases[] = {
    {"free", [](PixelMovement&, const CollisionBox&) {}, 0, 1, 0, 0, 100},
    {"a one-pixel step up", [](PixelMovement& t, const CollisionBox& b) { t.obstacle(b.x2, b.y2 - 1, 1, 1); }, 0, 1, -1, 1, 100},
    {"the floor drops by one pixel",
     [](PixelMovement& t, const CollisionBox& b) { t.obstacle(b.x1 + 1, b.y2 + 1, b.x2 - b.x1, 1); }, 0, 1, 1, 0, 100},
    {"no step down while a power runs",
     [](PixelMovement& t, const CollisionBox& b) { t.obstacle(b.x1 + 1, b.y2 + 1, b.x2 - b.x1, 1); }, 5, 1, 0, 0, 100},
    {"a wall", [](PixelMovement& t, const CollisionBox& b) { t.obstacle(b.x2, b.y1 - 8, 1, b.y2 - b.y1 + 16); }, 0, 0, 0, 1, 0},
    {"a sloping ceiling pushes down and brakes",
     [](PixelMovement& t, const CollisionBox& b) { t.obstacle(b.x2, b.y1 - 8, 1, 9); }, 0, 1, 1, 1, 80},
    {"the step down comes before the ceiling",
     [](PixelMovement& t, const CollisionBox& b) {
         t.obstacle(b.x2, b.y1 - 8, 1, 9);
         t.obstacle(b.x2, b.y2 + 1, 1, 1);
     },
     0, 1, 1, 0, 100},
};

void PrintTo(const StepCase& c, std::ostream* out) { *out << c.name; }

class HorizontalStep : public PixelMovement, public testing::WithParamInterface<StepCase> {};

TEST_P(HorizontalStep, OnePixelToTheRight)
{
    const StepCase& c = GetParam();
    const int start_x = character->x, start_y = character->y;
    set(Quobb_52::power_timer, c.timer);
    set(Quobb_52::power_kind, power_dash);  // a power that keeps its speed
    // The move wears the power's mask while a power runs.
    c.obstacles(*this, c.timer > 0 ? mask_box(power_level_mask) : box);
    // One and a half pixels: one pass of the loop, and half a pixel for the next tick.
    set(Quobb_52::speed_x, 100);
    set(Quobb_52::move_x, 0.5);
    set(Quobb_52::collided, 0);
    tick();
    EXPECT_EQ(character->x - start_x, c.dx);
    EXPECT_EQ(character->y - start_y, c.dy);
    EXPECT_EQ(value(Quobb_52::collided), c.collided);
    EXPECT_EQ(value(Quobb_52::speed_x), c.speed);
    // A wall ends the move, and the part of a pixel goes with it.
    EXPECT_EQ(value(Quobb_52::move_x), c.dx != 0 ? 0.5 : 0);
    EXPECT_FALSE(frame().flag_is_set(group_player_x_step));
}

INSTANTIATE_TEST_SUITE_P(Steps, HorizontalStep, testing::ValuesIn(step_cases),
                         [](const auto& info) { return test_name(info.param.name); });

struct SlopeCase {
    const char* name;
    int step;
    double speed, braked;
};

void PrintTo(const SlopeCase& c, std::ostream* out) { *out << c.name; }

class CeilingSlope : public PixelMovement, public testing::WithParamInterface<SlopeCase> {};

TEST_P(CeilingSlope, BrakesTowardZeroWithoutPassingIt)
{
    const SlopeCase& c = GetParam();
    obstacle(box.x2, box.y1 - 8, 1, 9);      // just right of the character
    obstacle(box.x1 - 1, box.y1 - 8, 1, 9);  // just left of it
    const int start_y = character->y;
    set(Quobb_52::speed_x, c.speed);
    set(Quobb_52::move_x, c.step - c.speed / 100);  // one pixel in the tick
    tick();
    EXPECT_EQ(character->y, start_y + 1);
    EXPECT_EQ(value(Quobb_52::speed_x), c.braked);
}

INSTANTIATE_TEST_SUITE_P(Slopes, CeilingSlope,
                         testing::Values(SlopeCase{"right", 1, 10.0, 0.0}, SlopeCase{"left", -1, -50.0, -30.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PixelMovement, AVerticalMoveStopsOnePixelBeforeTheObstacle)
{
    const int start_y = character->y;
    set(Quobb_52::speed_y, 370);  // 3.7 pixels down: three passes
    obstacle(box.x1, box.y2 + 1, box.x2 - box.x1, 4);  // two pixels below the lowest row
    tick();
    EXPECT_EQ(character->y, start_y + 1);
    EXPECT_EQ(value(Quobb_52::speed_y), 0);
    EXPECT_EQ(value(Quobb_52::move_y), 0);
    EXPECT_EQ(value(Quobb_52::collided), 1);
    EXPECT_FALSE(frame().flag_is_set(group_player_y_move));
}

struct EdgeCase {
    const char* name;
    int x, y;
    bool vertical;
    int step;
    const char* side;  // empty: still in the room
};

const EdgeCase edge_cases[] = {
    {"bottom row", 400, 523, true, 1, ""},   {"below the bottom", 400, 524, true, 1, "Bottom"},
    {"above the top", 400, 0, true, -1, "Top"}, {"left column", 1, 300, false, -1, ""},
    {"left of the room", 0, 300, false, -1, "Left"}, {"right of the room", 930, 300, false, 1, "Right"},
};

void PrintTo(const EdgeCase& c, std::ostream* out) { *out << c.name; }

// The game starts with the character at the case's place.
class EdgeCrossing : public PixelMovement, public testing::WithParamInterface<EdgeCase> {
protected:
    EdgeCrossing() { start.x = GetParam().x, start.y = GetParam().y; }
};

TEST_P(EdgeCrossing, CrossingAnEdgeLeavesTheRoomBySide)
{
    const EdgeCase& c = GetParam();
    ASSERT_EQ(character->x, c.x);
    ASSERT_EQ(character->y, c.y);
    set(c.vertical ? Quobb_52::speed_y : Quobb_52::speed_x, 100 * c.step);  // one pixel
    running_play_only();
    const bool leaves = *c.side != 0;
    EXPECT_EQ(left_by(), c.side);
    EXPECT_EQ(frame().flag_is_set(group_running_game), !leaves);
    EXPECT_EQ(frame().flag_is_set(group_room_leaving), leaves);
}

INSTANTIATE_TEST_SUITE_P(Edges, EdgeCrossing, testing::ValuesIn(edge_cases),
                         [](const auto& info) { return test_name(info.param.name); });

// The whole movement group, run by the event list.
class MovementGroup : public PlayerTest {};

// The game starts with the character low in the room, or at its right edge.
class MovementLow : public MovementGroup {
protected:
    MovementLow() { start.y = 520; }
};
class MovementAtTheRightEdge : public MovementGroup {
protected:
    MovementAtTheRightEdge() { start.x = 929; }
};

TEST_F(MovementGroup, FractionsOfAPixelCarryIntoTheNextTick)
{
    const int start_x = character->x;
    set(Quobb_52::speed_x, -30);
    set(Quobb_52::move_x, 0.7);
    tick();
    EXPECT_EQ(character->x, start_x);  // 0.7 - 0.3 leaves 0.4: no step
    EXPECT_NEAR(value(Quobb_52::move_x), 0.4, 1e-9);
    EXPECT_EQ(value(Quobb_52::step_x), 1);
    set(Quobb_52::speed_x, -150);
    set(Quobb_52::move_x, 0);
    tick();
    EXPECT_EQ(character->x, start_x - 1);
    EXPECT_NEAR(value(Quobb_52::move_x), -0.5, 1e-9);
}

TEST_F(MovementGroup, ProbesTheFourSidesAndEndsWithTheDisplayAnimation)
{
    const CollisionBox box = level_box();
    obstacle(box.x1 - 40, box.y2, 200, 20);  // a floor under the character
    character->set_animation(8);
    tick();
    EXPECT_EQ(value(Quobb_52::blocked_below), 1);
    EXPECT_EQ(value(Quobb_52::blocked_above), 0);
    EXPECT_EQ(value(Quobb_52::on_level), 1);
    EXPECT_EQ(character->get_animation(), 11);  // standing
    EXPECT_EQ(value_of(companion, QuobbAdditionalValues_123::body_animation), 12);
    EXPECT_FALSE(frame().flag_is_set(group_player_movement));
    EXPECT_FALSE(frame().flag_is_set(group_player_actions));
}

TEST_F(MovementLow, FallingOutOfTheBottomLeavesTheRoomAndSkipsTheRest)
{
    ASSERT_EQ(character->y, 520);
    set(Quobb_52::speed_y, 900);
    character->set_animation(8);
    running_play_only();
    EXPECT_EQ(left_by(), "Bottom");
    EXPECT_FALSE(frame().flag_is_set(group_running_game));
    EXPECT_TRUE(frame().flag_is_set(group_room_leaving));
    EXPECT_EQ(character->y, 525);
    EXPECT_EQ(value(Quobb_52::speed_y), 900);  // the actions did not run
}

TEST_F(MovementAtTheRightEdge, WalkingOffTheRightEdgeLeavesByTheRight)
{
    ASSERT_EQ(character->x, 929);
    set(Quobb_52::speed_x, 200);
    running_play_only();
    EXPECT_EQ(left_by(), "Right");
    EXPECT_TRUE(frame().flag_is_set(group_room_leaving));
    EXPECT_EQ(character->x, 931);
}

TEST_F(MovementAtTheRightEdge, TheRoomLeavingOfTheSameTickPutsTheCharacterOnTheEntryEdge)
{
    spy_on_script_hooks();
    ASSERT_EQ(character->x, 929);
    ASSERT_EQ(character->y, 300);
    set(Quobb_52::speed_x, 200);
    tick();
    EXPECT_EQ(left_by(), "Right");
    EXPECT_FALSE(frame().flag_is_set(group_running_game));
    EXPECT_FALSE(frame().flag_is_set(group_room_leaving));
    EXPECT_TRUE(frame().flag_is_set(group_room_loading)) << "the next room loads from the next tick on";
    EXPECT_EQ(character->x, 0);
    EXPECT_EQ(character->y, 300);
    EXPECT_FALSE(character->visible);
    EXPECT_THAT(script_hooks(), testing::ElementsAre("room_leaving Right"));
}

TEST_F(MovementGroup, ACharacterInsideTheLevelIsSearchedAFreePlace)
{
    const CollisionBox box = level_box();
    obstacle(box.x1, box.y1, box.x2 - box.x1, box.y2 - box.y1);
    const int start_x = character->x, start_y = character->y;
    tick();
    // The search starts from where the character stood and finds it a free place in the same tick.
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::respawn_centre_x), start_x);
    EXPECT_EQ(value_of(player_variables(), CommonPlayerVariablesResettedOnDeath_69::respawn_centre_y), start_y);
    EXPECT_FALSE(frame().flag_is_set(group_player_respawn_search));
    EXPECT_TRUE(character->x != start_x || character->y != start_y);
}

TEST_F(MovementGroup, DancingAreasRecordTheCharacter)
{
    auto* touched = place<DancyArea_146>(character->x, character->y);
    auto* away = place<DancyArea_146>(100, 100);
    set_value(away, DancyArea_146::player_inside, 1);
    tick();
    EXPECT_EQ(value_of(touched, DancyArea_146::player_inside), 1);
    EXPECT_EQ(value_of(away, DancyArea_146::player_inside), 0);
    set(Quobb_52::speed_x, 30000);  // 300 pixels to the right in the next tick
    tick();
    ASSERT_EQ(character->x, touched->x + 300);
    EXPECT_EQ(value_of(touched, DancyArea_146::player_inside), 0);
}

}  // namespace
