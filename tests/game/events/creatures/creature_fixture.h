// A room in play for the creatures: the character stands on the floor at the right until a case
// puts it where it needs it, on a ledge of its own; walls and floors pasted into layer 2's obstacle
// mask, and the box of the picture that a creature's floor and wall probes test.
#pragma once

#include <memory>
#include <vector>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

// A rectangle in frame pixels: its left and top edge, width and height.
struct Box {
    int left, top, width, height;
    int right() const { return left + width; }    // the first column past it
    int bottom() const { return top + height; }   // the first row below it
};

class CreatureTest : public RoomPlayTest {
protected:
    CreatureTest() { start.x = 880; }
    void SetUp() override;

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
    // A solid rectangle of layer 2's obstacle mask.
    void wall(const Box& box);
    // The character put where a case needs it, at rest, standing on a ledge as wide as its level
    // mask: it stays there tick after tick.
    FrameObject* put_player(int x, int y);
    // The events of a tick in which the transform input turns the character into the ball: both
    // bodies exist until the end of the tick, which does not come.
    void transform_tick();
    // Where the picture of the probe pose (8) lies with the creature where it stands.
    static Box probe_box(Active* creature);
    // The box of the creature's picture in the direction, where it stands now.
    static CollisionBox box_in_direction(Active* creature, int direction);
    // The ticks of in-room play, whose parity paces the shape shifters.
    void set_room_tick(double tick) { game->values().set(GlobalValue::ticks_in_room, tick); }
    // The player's facing, as the character's events keep it: 1 right, -1 left.
    void set_player_facing(double facing);

    Active* active(FrameObject* object) { return static_cast<Active*>(object); }

private:
    std::vector<std::unique_ptr<TestPicture>> walls_;
    const Image* ledge_ = nullptr;  // the picture of the ledge the character stands on
    int feet_left_ = 0, feet_top_ = 0;
};
