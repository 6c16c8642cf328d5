// Grey switches, bells and doors driven by scripts.
#include <gmock/gmock.h>

#include "engine/objects/layer_background.h"
#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_picture.h"

namespace {

// An empty room in play, the character in the air; the switches, bells and doors are put into it.
class SwitchesBellsDoors : public RoomPlayTest {
protected:
    // Set in the constructor so that the room, the start position and the sounds are in place
    // before SetUp runs.
    SwitchesBellsDoors()
    {
        room = TestRoom{};
        start.x = 465, start.y = 300;
        listened_sounds = {"Switch Up", "Switch Down"};
    }
    // The default position is good enough where only the identifier matters; a door that has to
    // meet its obstacle mask needs a position of its own.
    template <typename Type>
    Type* sprite(const std::string& identifier, int x = 100, int y = 100)
    {
        Type* object = place<Type>(x, y);
        set_string(object, SpriteTag::identifier, identifier);
        return object;
    }
    // The frame is the switch's state: 0 is up and 1 is down.
    GreySwitch_94* grey_switch(const std::string& identifier, int frame)
    {
        auto* made = sprite<GreySwitch_94>(identifier);
        made->force_frame(frame);
        return made;
    }
    std::vector<std::string> sounds() { return sounds_asked_for(); }
    // The sound request of the definition.
    FrameObject* request(const std::string& sound)
    {
        // Gives the first emitter asking for this sound, or null when there is none, so callers
        // check the result before using it.
        for (FrameObject* emitter : type_instances<SFXEmitter_153>(frame()))
            if (string_of(emitter, SFXEmitter_153::sound) == sound)
                return emitter;
        return nullptr;
    }
};

using testing::ElementsAre;
using testing::IsEmpty;

// Asking for the state a switch already has gives False and no sound. Only the real change from
// frame 1 to 0 gives True and "Switch Up".
TEST_F(SwitchesBellsDoors, ASwitchAlreadyInTheStateStaysQuiet)
{
    GreySwitch_94* down = grey_switch("s", 1);
    EXPECT_EQ(result_text("f.sprite_greyswitch_set_state('s', 1)"), "False");
    EXPECT_THAT(sounds(), IsEmpty());
    EXPECT_EQ(result_text("f.sprite_greyswitch_set_state('s', 0)"), "True");
    EXPECT_THAT(sounds(), ElementsAre("Switch Up"));
    EXPECT_EQ(down->current_frame_index(), 0);
    ASSERT_NE(request("Switch Up"), nullptr);
    EXPECT_EQ(request("Switch Up")->layer_index, 0);
}

TEST_F(SwitchesBellsDoors, SwitchesOfOneIdentifierChangeTogetherWithOneSound)
{
    GreySwitch_94* up = grey_switch("s", 0);
    GreySwitch_94* down = grey_switch("s", 1);
    GreySwitch_94* other = grey_switch("t", 0);
    EXPECT_EQ(result_text("f.sprite_greyswitch_state('s')"), "False");  // one up: False wins
    // One switch that has to change is enough for True. The one already down is no obstacle, and
    // the pair makes one sound, not two.
    EXPECT_EQ(result_text("f.sprite_greyswitch_set_state('s', 1)"), "True");
    EXPECT_THAT(sounds(), ElementsAre("Switch Down"));
    EXPECT_EQ(up->current_frame_index(), 1);
    EXPECT_EQ(down->current_frame_index(), 1);
    EXPECT_EQ(other->current_frame_index(), 0);
    EXPECT_EQ(result_text("f.sprite_greyswitch_state('s')"), "True");
    EXPECT_EQ(result_text("f.sprite_greyswitch_state('t')"), "False");
    // An identifier without switches gives None, which a script can tell apart from the False of a
    // raised switch.
    EXPECT_EQ(result_text("f.sprite_greyswitch_state('nothing')"), "None");
}

// State 5 differs from frame 1, so the call reports a change and asks for "Switch Up", the sound
// that state 0 also gives. The frame is then held at the last one, 1, so the switch still reads as
// down afterwards.
TEST_F(SwitchesBellsDoors, AStateBeyondTheLastFrameCountsAsAChange)
{
    GreySwitch_94* down = grey_switch("s", 1);  // frame 1 is the last
    EXPECT_EQ(result_text("f.sprite_greyswitch_set_state('s', 5)"), "True");
    EXPECT_THAT(sounds(), ElementsAre("Switch Up"));
    EXPECT_EQ(down->forced_frame, 1);
    EXPECT_EQ(result_text("f.sprite_greyswitch_state('s')"), "True");
}

TEST_F(SwitchesBellsDoors, SwitchesChangeSilentlyWhileTheRoomIsPaused)
{
    GreySwitch_94* up = grey_switch("s", 0);
    // A dialog pauses the room.
    result_text("f.dialog_display('Hermit', 'Greeting')");
    // Makes sure the dialog has really switched room play off; otherwise the missing sound below
    // would prove nothing.
    ASSERT_FALSE(frame().flag_is_set(group_in_room_play));
    EXPECT_EQ(result_text("f.sprite_greyswitch_set_state('s', 1)"), "True");
    EXPECT_EQ(up->current_frame_index(), 1);
    EXPECT_THAT(sounds(), IsEmpty());
}

TEST_F(SwitchesBellsDoors, RingingResetsEveryBellAndStartsTheSwing)
{
    Bell_93* ringing = sprite<Bell_93>("b");
    Bell_93* other = sprite<Bell_93>("c");
    BellHitDevice_159* hammer = sprite<BellHitDevice_159>("b");
    // Angles other than the resting ones, so that the resets below can be seen.
    ringing->set_angle(30);
    other->set_angle(40);
    hammer->set_angle(10);
    // The angles are reset even for an identifier that no bell has: bells go to 0 and the hammer
    // to 225. The call still gives False and creates no emitter.
    EXPECT_EQ(result_text("f.sprite_bell_ring('unknown', 3)"), "False");
    EXPECT_EQ(ringing->get_angle(), 0);
    EXPECT_EQ(other->get_angle(), 0);
    EXPECT_EQ(hammer->get_angle(), 225);
    EXPECT_TRUE(type_instances<BellEmitter_160>(frame()).empty());

    auto* swing = first_instance<CrossRoomConstantsAndVariablesResettedOnDeath_112>(frame());
    // Filled with 7 so that each value shows it was reset by the ring and did not merely start out
    // right.
    for (int value : {CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing,
                      CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock,
                      CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed,
                      CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle})
        set_value(swing, value, 7);
    EXPECT_EQ(result_text("f.sprite_bell_ring('b', 3)"), "True");
    EXPECT_EQ(string_of(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::rung_bell), "b");
    EXPECT_EQ(value_of(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::bell_swing), 0);
    EXPECT_EQ(value_of(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::ring_clock), 0);
    EXPECT_EQ(value_of(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_speed), 0);
    EXPECT_EQ(value_of(swing, CrossRoomConstantsAndVariablesResettedOnDeath_112::striker_angle), 225);
    const SelectionList& emitters = type_instances<BellEmitter_160>(frame());
    ASSERT_EQ(emitters.size(), 1u);
    EXPECT_EQ(string_of(emitters[0], BellEmitter_160::sound), "Massive Bell");
    // The second argument of the call, 3, arrives as the emitter's sound index.
    EXPECT_EQ(value_of(emitters[0], BellEmitter_160::sound_index), 3);
    EXPECT_EQ(type_instances<BellSFXKiller_161>(frame()).size(), 1u);
    EXPECT_EQ(type_instances<BellMusicKiller_162>(frame()).size(), 1u);
    EXPECT_EQ(type_instances<BellAmbianceKiller_163>(frame()).size(), 1u);
    // Another ring restarts the swing with another emitter and modifiers.
    EXPECT_EQ(result_text("f.sprite_bell_ring('b', 1)"), "True");
    // The first ring's emitter is still there within the same tick, so the counts add up to 2.
    EXPECT_EQ(type_instances<BellEmitter_160>(frame()).size(), 2u);
    EXPECT_EQ(type_instances<BellAmbianceKiller_163>(frame()).size(), 2u);
}

// Without the instant flag the door only starts to sink: it gets a speed and no forced frame,
// unlike the instant door, which is put on frame 81. Once its state has left "Not Triggered", a
// further call gives False, even an instant one.
TEST_F(SwitchesBellsDoors, ASinkingDoorIsLeftToItsAnimation)
{
    Door_119* door = sprite<Door_119>("d");
    EXPECT_EQ(result_text("f.sprite_door_open('d', 'False')"), "True");
    EXPECT_EQ(string_of(door, Door_119::state), "Sinking");
    EXPECT_EQ(door->forced_speed, 47);
    EXPECT_EQ(door->forced_frame, -1);
    EXPECT_EQ(result_text("f.sprite_door_open('d', 'True')"), "False");  // no longer closed
    EXPECT_EQ(string_of(door, Door_119::state), "Sinking");
}

TEST_F(SwitchesBellsDoors, AnInstantDoorOpensAndFreesTheWayAtOnce)
{
    TestPicture mask(32, 64);
    Layer& room = *frame().layers[2];
    room.create_background();
    // The mask is 32 by 64 and pasted by its top left corner, while the door stands at its middle:
    // 300 + 16 = 316 and 200 + 32 = 232. The second mask fits door "e" in the same way, 600 + 16 =
    // 616.
    room.background->paste(&mask.image, 300, 200, 0, 0, 32, 64, 1, true);  // the door's obstacle mask
    room.background->paste(&mask.image, 600, 200, 0, 0, 32, 64, 1, true);  // another obstacle
    Door_119* door = sprite<Door_119>("d", 316, 232);
    Door_119* other = sprite<Door_119>("e", 616, 232);
    EXPECT_EQ(result_text("f.sprite_door_open('d', 'True')"), "True");
    EXPECT_EQ(string_of(door, Door_119::state), "Triggered");
    EXPECT_EQ(door->forced_frame, 81);  // the last frame: fully open
    EXPECT_FALSE(door->destroying);
    // Only the mask under door "d" has gone; the one at 600 must stay, or the closed door "e"
    // would let the player through.
    ASSERT_EQ(room.background->pastes().size(), 1u);
    EXPECT_EQ(room.background->pastes()[0].dest_x, 600);
    // Shows that the mask was taken away by the door removal loop, run for this door.
    EXPECT_EQ(frame().foreach_object(loop_remove_door), door);
    EXPECT_EQ(string_of(other, Door_119::state), "Not Triggered");
}

TEST_F(SwitchesBellsDoors, TheInstantFlagIsATruthValueAsText)
{
    Door_119* door = sprite<Door_119>("d");
    // The rows share one door and run in order. The first three are refused and leave it closed,
    // so the last can still open it. The number 1 becomes the text "1", which is neither True nor
    // False.
    struct Case {
        const char* expression;
        const char* result;
        const char* state;
    } cases[] = {
        {"f.sprite_door_open('d', 1)", "False", "Not Triggered"},
        {"f.sprite_door_open('d', 'true')", "False", "Not Triggered"},
        {"f.sprite_door_open('x', True)", "False", "Not Triggered"},
        {"f.sprite_door_open('d', False)", "True", "Sinking"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(result_text(c.expression), c.result) << c.expression;
        EXPECT_EQ(string_of(door, Door_119::state), c.state) << c.expression;
    }
    // The last row left the door sinking, and a door that is not closed refuses to open, so it is
    // closed by hand before the instant call.
    set_string(door, Door_119::state, "Not Triggered");
    EXPECT_EQ(result_text("f.sprite_door_open('d', True)"), "True");
    EXPECT_EQ(string_of(door, Door_119::state), "Triggered");
}

}  // namespace
