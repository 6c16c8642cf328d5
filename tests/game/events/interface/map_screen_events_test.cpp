// The map screen: the navigator's moves within the map, selecting a target, and the speech box
// that opens beside the navigator with the speaker's portrait, name and line.
#include <gmock/gmock.h>

#include "engine/data/ini_object.h"
#include "engine/objects/active.h"
#include "engine/objects/instance_ref.h"
#include "tests/game/events/blitted_text.h"
#include "tests/game/events/interface/overlay_fixture.h"

namespace {

// SetUp takes the player's own way to the map, so a test begins with the map screen open and one
// further tick passed. The instance pointers are looked up once, before the map opens, and serve
// the whole test.
class MapScreen : public OverlayTest {
protected:
    void SetUp() override
    {
        OverlayTest::SetUp();
        // A fatal failure in the base SetUp only returns from that function; without this check
        // the lookups would go on in a room that never started.
        if (HasFatalFailure())
            return;
        origin = first_instance<MapOrigin_76>(frame());
        map_player = first_instance<MapPlayer_78>(frame());
        navigator = first_instance<MapNavigator_141>(frame());
        box = first_instance<DialogBackground_136>(frame());
        // The name stands before the parenthesis and the spoken line after it.
        first_instance<DialogIni_10>(frame())->load_string("[Signs]\nPost=01,Hermit)Hello there\n", true);
        // The flash of the player's arrival fades first: the map's light is then the only effect.
        for (int pass = 0; pass < 100 && !type_instances<NonTimeEffect_190>(frame()).empty(); ++pass)
            tick();
        // The loop gives up after 100 ticks, so a flash that never ends fails here and not in a
        // later count of effects.
        ASSERT_TRUE(type_instances<NonTimeEffect_190>(frame()).empty());
        // Opened from the inventory: Select on the map that a new game holds, under the cursor
        // where the inventory opens.
        tick({{InputVariables_50::inventory_pressed, 1}});
        ASSERT_TRUE(on(group_inventory));
        tick({{InputVariables_50::select_pressed, 1}});
        ASSERT_TRUE(on(group_map_screen));
        tick();
    }
    // The group and key name the entry loaded in SetUp, so selecting this target leads to the
    // Hermit's line.
    FrameObject* target_at(int x, int y)
    {
        FrameObject* target = place<MapTarget_140>(x, y, 9);
        set_string(target, MapTarget_140::dialog_group, "Signs");
        set_string(target, MapTarget_140::line_key, "Post");
        return target;
    }
    FrameObject* origin = nullptr;
    FrameObject* map_player = nullptr;
    Active* navigator = nullptr;
    Active* box = nullptr;
};

TEST_F(MapScreen, TheNavigatorStartsOnThePlayerAndStaysOnTheMap)
{
    EXPECT_EQ(navigator->x, map_player->x);
    EXPECT_EQ(navigator->blend_color.inverted_alpha(), 128) << "half transparent over the player";
    EXPECT_EQ(type_instances<NonTimeEffect_190>(frame()).size(), 1u) << "the player's room lights up";
    // Positions are offsets from the map's origin. A press moves 16 pixels along its axis, so
    // 320,160 with both axes pressed gives 336,176; at 0,0 and 752,464 a press outwards changes
    // nothing.
    struct Case {
        int from_x, from_y;
        double horizontal, vertical;
        int to_x, to_y;
    } cases[] = {
        {0, 0, -1, 0, 0, 0}, {0, 0, 0, -1, 0, 0}, {752, 464, 1, 1, 752, 464}, {320, 160, 1, 1, 336, 176},
        {320, 160, -1, 0, 304, 160},
    };
    for (const Case& c : cases) {
        navigator->set_position(origin->x + c.from_x, origin->y + c.from_y);
        tick({{InputVariables_50::horizontal_pressed, c.horizontal}, {InputVariables_50::vertical_pressed, c.vertical}});
        EXPECT_EQ(navigator->x - origin->x, c.to_x) << c.from_x << "," << c.from_y;
        EXPECT_EQ(navigator->y - origin->y, c.to_y) << c.from_x << "," << c.from_y;
    }
}

TEST_F(MapScreen, SelectOnATargetOpensTheSpeechBoxAndSelectAgainClosesIt)
{
    FrameObject* target = target_at(origin->x + 64, origin->y + 64);
    navigator->set_position(target->x, target->y);
    tick({{InputVariables_50::select_pressed, 1}});
    EXPECT_EQ(value_of(navigator, MapNavigator_141::selected_target), make_instance_ref(target).to_number());
    EXPECT_TRUE(box->visible);
    // The tick that selected was the first opening step; nine more make the ten at which the box
    // is opaque.
    for (int i = 1; i < 10; ++i)
        tick();
    EXPECT_EQ(value_of(box, DialogBackground_136::open_step), 10);
    EXPECT_EQ(box->blend_color.inverted_alpha(), 0);
    EXPECT_EQ(box->direction, 2) << "right of a navigator on the left half";
    // The target lies 64 pixels from the origin, in the left half, which puts the box on the
    // navigator's right.
    EXPECT_EQ(box->x, navigator->action_x() + 165);
    tick();
    EXPECT_EQ(type_instances<DialogCharacter_137>(frame()).size(), 1u);
    EXPECT_EQ(blitted_text(frame(), "Speak Text"), "TheHermitHellothere");

    tick({{InputVariables_50::select_pressed, 1}});
    // -1 stands for no selected target.
    EXPECT_EQ(value_of(navigator, MapNavigator_141::selected_target), -1);
    for (int i = 0; i < 10; ++i)
        tick();
    EXPECT_TRUE(type_instances<DialogCharacter_137>(frame()).empty());
    EXPECT_EQ(value_of(box, DialogBackground_136::open_step), 0);
    EXPECT_FALSE(box->visible);
}

// An instance queued for destruction stays in every list, and selectable, until the pass ends.
TEST_F(MapScreen, ATargetQueuedInThePassThatOpensTheBoxIsStillTheOneShown)
{
    FrameObject* target = target_at(origin->x + 64, origin->y + 64);
    // Taken while the target still exists: after the tick the pointer must not be used, but the
    // number can still be looked up.
    const double identity = make_instance_ref(target).to_number();
    // Set directly in place of a Select press, so that selection and destruction fall in the same
    // pass.
    set_value(navigator, MapNavigator_141::selected_target, identity);
    target->destroy();
    tick();
    EXPECT_TRUE(box->visible);
    auto* dialogs = first_instance<DialogIni_10>(frame());
    EXPECT_EQ(dialogs->current_group, "Signs");
    EXPECT_EQ(string_of(dialogs, DialogIni_10::line_key), "Post");
    EXPECT_EQ(instance_from_number(identity), nullptr) << "the target is gone after the pass";
    // Ten more ticks after the opening one, eleven in all, as in the test above before its text is
    // read.
    for (int i = 1; i < 11; ++i)
        tick();
    EXPECT_EQ(blitted_text(frame(), "Speak Text"), "TheHermitHellothere");
}

TEST_F(MapScreen, SelectAwayFromTargetsSelectsNothing)
{
    // The navigator stays on the player, where it started; the test relies on the target being out
    // of its reach there.
    target_at(origin->x + 64, origin->y + 64);
    tick({{InputVariables_50::select_pressed, 1}});
    EXPECT_EQ(value_of(navigator, MapNavigator_141::selected_target), -1);
    EXPECT_FALSE(box->visible);
}

}  // namespace
