// A room in play whose player is the ball: a level that tests build from solid blocks in the
// obstacle mask of layer 2, and the ball where a case needs it, a new game started there for each
// case, as fresh as its type makes it, with collision masks of a known shape: a 12 x 12 body
// around its position (6 pixels to the left and up, 5 to the right and down) and, as probe k, a
// 2 x 2 block whose lower right pixel lies 6 pixels from the position at 45 k degrees.
#pragma once

#include <memory>
#include <vector>

#include "engine/objects/animation.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

class BallRoomTest : public RoomPlayTest {
protected:
    BallRoomTest();

    // A solid block of the level, its top-left corner at (x, y).
    void wall(int x, int y, int width, int height);
    // A new game, started with the ball at (x, y) in the test's empty room: once running play has
    // started, the ball has the known masks, the values its type gives it and the speeds A and B.
    Ball_53* ball_at(int x, int y, double speed_x = 0, double speed_y = 0);
    // The ball's values as its type makes them, with the speeds A and B.
    void make_fresh(Ball_53* ball, double speed_x = 0, double speed_y = 0);
    // One tick of the game.
    void ball_tick() { game->pass(); }
    // Only the running play of a tick: the events before the room leaving that follows it.
    void ball_running_play_only() { frame().run_group(group_running_game, &Frame3::events_running_game); }
    // The ball's tuning without gravity and braking, so that a ball keeps its speed.
    void weightless();
    // Also no rebound after a contact below: a bounce keeps the speed that the probes gave it.
    void without_rebound();
    void set_input(int index, double value) { set_value(&first(InputVariables_50::type_id), index, value); }
    FrameObject& record() { return first(CommonPlayerVariablesResettedOnDeath_69::type_id); }

private:
    // Starts the game with the ball at the place; check HasFatalFailure() after it.
    void start_ball_at(int x, int y);
    void make_masks();
    void wear_known_masks(Ball_53* ball);

    std::vector<std::unique_ptr<TestPicture>> pictures_;
    std::vector<Image*> masks_;  // the body, then the probes of sides 0 to 7
    std::unique_ptr<AnimationTable> table_;
};
