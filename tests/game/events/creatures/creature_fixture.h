// The game frame with only running play and in-room play on, for the creatures: a player body
// placed where a case needs it, walls and floors pasted into layer 2's obstacle mask, and the
// box of the picture that a creature's floor and wall probes test.
#pragma once

#include <memory>
#include <vector>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/game_frame_test.h"
#include "tests/support/test_picture.h"

// A rectangle in frame pixels: its left and top edge, width and height.
struct Box {
    int left, top, width, height;
    int right() const { return left + width; }    // the first column past it
    int bottom() const { return top + height; }   // the first row below it
};

class CreatureTest : public GameFrameTest {
protected:
    void SetUp() override;

    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            game->pass();
    }
    // A solid rectangle of layer 2's obstacle mask.
    void wall(const Box& box);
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
};
