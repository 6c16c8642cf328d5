// The game in play in an empty room of the test's own, the character placed by the room load at
// (400, 300) in the air, keys held as the test says, and obstacles pasted into layer 2's obstacle
// mask as the test needs them. The character's level mask decides where obstacles go, so the
// cases are written relative to its box.
#pragma once

#include <string>
#include <vector>

#include "game/events/event_list/event_objects.h"
#include "game/events/player/player_character.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

// Public, so that tables of cases can inspect the test through it.
class PlayerTest : public RoomPlayTest {
public:
    PlayerTest();
    void SetUp() override;
    using GameFrameTest::frame;

    // One pass of the event list (without the instances' updates and the destroy queue).
    void tick() { frame().handle_events(); }
    // Only the running play of a tick: the events before the room leaving that follows it.
    void running_play_only() { frame().run_group(group_running_game, &Frame3::events_running_game); }
    // A solid rectangle of the obstacle mask, in frame pixels.
    void obstacle(int x, int y, int w, int h);
    // The character's level mask at its current position.
    CollisionBox level_box() { return mask_box(12); }
    CollisionBox mask_box(int animation);
    double input(int index) { return value_of(first_instance<InputVariables_50>(frame()), index); }
    void set_input(int index, double value) { set_value(first_instance<InputVariables_50>(frame()), index, value); }
    // The character with no speed and no part of a pixel left to move, as the room load made it
    // (the load's last pass already moved it for one tick).
    void at_rest();
    double value(int index) { return value_of(character, index); }
    void set(int index, double amount) { set_value(character, index, amount); }
    FrameObject* player_variables() { return first_instance<CommonPlayerVariablesResettedOnDeath_69>(frame()); }
    // The sounds asked for so far, in order.
    std::vector<std::string> sounds() { return sounds_asked_for(); }
    std::string left_by()
    {
        return string_of(first_instance<FrameVariables_57>(frame()), FrameVariables_57::left_by_side);
    }

    // The bodies that the room load made (none of them when the game starts as the ball).
    Quobb_52* character = nullptr;
    QuobbAdditionalValues_123* companion = nullptr;
    TestPicture solid{64, 64};
};
