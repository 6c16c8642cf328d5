// The end of every tick: new sprites, item sprites, hints and bullets take their place in the
// drawing order, the input values of running play last one tick, the player's bodies come back
// from their mask animations, and the debug keys answer only after their combination.
#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/objects/active.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "tests/game/events/room_play_test.h"
#include "tests/support/test_name.h"

namespace {

using testing::Contains;
using testing::IsEmpty;

constexpr int key_right_control = 290, key_f9 = 266;

// A room in play, keys and mouse buttons held as the test says.
class EndOfTick : public RoomPlayTest {
protected:
    void SetUp() override
    {
        RoomPlayTest::SetUp();
        if (HasFatalFailure())
            return;
        frame().key_held = [this](int key) { return held.count(key) > 0; };
        frame().mouse_button_held = [this](int button) { return mouse_held.count(button) > 0; };
    }
    // Where the object stands in its layer's drawing list.
    int place_in_layer(FrameObject* object) { return object->index_in_layer(); }

    std::set<int> held, mouse_held;
};

TEST_F(EndOfTick, ASpriteMadeInTheTickIsPlacedBeforeTheTickIsDrawn)
{
    FrameObject* reference = first_instance<SpriteLayer1Reference_60>(frame());
    FrameObject* orb = place<Orb_70>(100, 100, 5);
    set_value(orb, Orb_70::sprite_layer, 1);  // the place behind sprite layer 1's reference
    game->pass();
    EXPECT_EQ(orb->layer_index, 2);
    EXPECT_EQ(place_in_layer(orb), place_in_layer(reference) + 1);
    EXPECT_EQ(value_of(orb, Orb_70::layered), 1);
    // Placed once: moved elsewhere, it stays there.
    orb->move_to_back();
    game->pass();
    EXPECT_EQ(place_in_layer(orb), 0);
}

TEST_F(EndOfTick, ItemSpritesAndControlHintsArePlacedOnceBehindTheirReferences)
{
    FrameObject* item = place<ItemSprite_129>(100, 100, 0);
    FrameObject* hint = place<ControlHint_197>(100, 100, 0);
    game->pass();
    EXPECT_EQ(item->layer_index, 2);
    EXPECT_EQ(hint->layer_index, 7);
    FrameObject* item_reference = first_instance<SpriteLayer0Reference_58>(frame());
    FrameObject* hint_reference = first_instance<SpriteLayer4Reference_176>(frame());
    EXPECT_EQ(place_in_layer(item), place_in_layer(item_reference) - 1);
    EXPECT_EQ(place_in_layer(hint), place_in_layer(hint_reference) - 1);
    EXPECT_EQ(value_of(item, ItemSprite_129::placed), 1);
    EXPECT_EQ(value_of(hint, ControlHint_197::layered), 1);
}

TEST_F(EndOfTick, TheInputValuesLastOneTickOfRunningPlay)
{
    ASSERT_TRUE(leave_by_the_right());
    for (bool running : {false, true}) {
        SCOPED_TRACE(running ? "running play" : "a room loading");
        if (running) {
            ASSERT_TRUE(play());
        }
        FrameObject* inputs = first_instance<InputVariables_50>(frame());
        FrameObject* menu = first_instance<SettingsInputVariables_247>(frame());
        set_value(inputs, InputVariables_50::quick_map_pressed, 1);
        set_value(inputs, 20, 1);  // not an input value of the tick
        set_value(menu, SettingsInputVariables_247::left_right_held, -1);
        game->pass();
        EXPECT_EQ(value_of(inputs, InputVariables_50::quick_map_pressed), running ? 0 : 1);
        EXPECT_EQ(value_of(inputs, 20), 1);
        EXPECT_EQ(value_of(menu, SettingsInputVariables_247::left_right_held), running ? 0 : -1);
    }
}

// The end of the tick's events run on their own, on the body that the room load placed (the ball
// where the start says so).
struct MaskCase {
    const char* name;
    bool ball;
    int animation;
    bool returns;
};

class MaskReturn : public EndOfTick, public testing::WithParamInterface<MaskCase> {
protected:
    MaskReturn()
    {
        if (GetParam().ball)
            start.body = "Ball";
    }
};

TEST_P(MaskReturn, TheOnlyBodyComesBackFromItsMaskAnimation)
{
    const MaskCase& c = GetParam();
    auto* body = static_cast<Active*>(player());
    body->set_animation(c.animation);
    // The animation and frame to return to.
    set_value(body, c.ball ? Ball_53::saved_animation : Quobb_52::saved_animation, 1);
    set_value(body, c.ball ? Ball_53::saved_frame : Quobb_52::saved_frame, 1);
    frame().events_end_of_tick();
    EXPECT_EQ(body->get_animation(), c.returns ? 1 : c.animation);
    if (c.returns) {
        EXPECT_EQ(body->forced_frame, -1) << "the frame goes on from where it was put";
    }
}

INSTANTIATE_TEST_SUITE_P(Bodies, MaskReturn,
                         testing::Values(MaskCase{"the character in its level mask", false, 12, true},
                                         MaskCase{"the character in its other mask", false, 18, true},
                                         MaskCase{"the character standing", false, 11, false},
                                         MaskCase{"the ball in its level mask", true, 12, true}),
                         [](const auto& info) { return test_name(info.param.name); });

TEST_F(EndOfTick, TheDebugKeysWaitForTheirCombination)
{
    spy_on_script_hooks();
    held = {key_f9};
    game->pass();
    EXPECT_THAT(script_hooks(), IsEmpty());
    held = {key_right_control, 'K', 'M'};
    game->pass();
    EXPECT_TRUE(frame().flag_is_set(group_debug_keys));
    held = {key_f9};
    for (int tick = 0; tick < 30; ++tick)
        game->pass();
    const std::vector<std::string> hooks = script_hooks();
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "debug_f9"), 30) << "every tick held";
    // The second mouse button carries the player's bodies to the pointer.
    FrameObject* body = player();
    held.clear();
    mouse_held = {1};
    game->pass();
    EXPECT_EQ(body->x, frame().mouse_x());
    EXPECT_EQ(body->y, frame().mouse_y());
}

TEST_F(EndOfTick, CountsEveryTickOfTheGameFrame)
{
    const double before = game->values().get(GlobalValue::frame_ticks);
    for (int tick = 0; tick < 5; ++tick)
        game->pass();
    EXPECT_EQ(game->values().get(GlobalValue::frame_ticks), before + 5);
}

}  // namespace
