// Effects fade, turn and grow until they are invisible; decorations drift, wrap around the screen
// and follow their oscillators.
#include <gmock/gmock.h>

#include "game/events/event_list/event_objects.h"
#include "tests/game/events/room_play_test.h"

namespace {

class EffectEvents : public RoomPlayTest {};

// Counts the passes until no effect is left in the frame, 60 at most. An effect goes in the tick
// that brings its transparency to 255 or beyond: 26 ticks at speed 10 (250 after 25 ticks, then
// past the end) and 51 at speed 5 (51 * 5 = 255).
TEST_F(EffectEvents, AnEffectFadesByItsSpeedAndGoesWhenInvisible)
{
    struct Case {
        const char* name;
        double transparency, fading;
        int ticks_to_live;  // -1: still there after 60 ticks
    } cases[] = {
        {"the preset speed", 0, 10, 26},
        {"speed five", 0, 5, 51},
        {"almost gone", 250, 10, 1},
        {"not fading", 0, 0, -1},
    };
    for (const Case& c : cases) {
        auto* effect = place<GlowSmokeEffect_55>(100, 100);
        set_value(effect, GlowSmokeEffect_55::transparency, c.transparency);
        set_value(effect, GlowSmokeEffect_55::fading_speed, c.fading);
        int ticks = 0;
        while (!type_instances<GlowSmokeEffect_55>(frame()).empty() && ticks < 60) {
            game->pass();
            ++ticks;
            // The first tick must add the fading speed exactly once. The case that goes in its
            // first tick is left out, because its effect has already been removed and the pointer
            // must not be read.
            if (ticks == 1 && c.ticks_to_live != 1) {
                EXPECT_EQ(effect->blend_color.inverted_alpha(), c.transparency + c.fading) << c.name;
            }
        }
        EXPECT_EQ(ticks, c.ticks_to_live == -1 ? 60 : c.ticks_to_live) << c.name;
        // The effect that does not fade outlasts the 60 ticks. Without this and the pass after it,
        // a later case would count it too.
        destroy_all(type_instances<GlowSmokeEffect_55>(frame()));
        game->pass();
    }
}

// 355 + 10 = 365 degrees wraps to 5, and the shown angle follows the wrapped value. Fading is set
// to 0 so that only the turn and the growth act on the effect.
TEST_F(EffectEvents, AnEffectTurnsAndGrows)
{
    auto* effect = place<GlowSmokeEffect_55>(100, 100);
    set_value(effect, GlowSmokeEffect_55::fading_speed, 0);
    set_value(effect, GlowSmokeEffect_55::turning_speed, 10);  // degrees per tick
    set_value(effect, GlowSmokeEffect_55::rotation, 355);
    set_value(effect, GlowSmokeEffect_55::growth, 0.25);
    game->pass();
    EXPECT_EQ(value_of(effect, GlowSmokeEffect_55::rotation), 5);
    EXPECT_FLOAT_EQ(effect->angle, 5);
    EXPECT_FLOAT_EQ(effect->x_scale, 1.25);
    EXPECT_FLOAT_EQ(effect->y_scale, 1.25);
}

// The screen is 930 by 524 pixels and a wrap adds or takes one full size, so the overshoot is
// kept: 0 - 2 + 930 = 928, 929 + 2 - 930 = 1 and 1 - 2 + 524 = 523.
TEST_F(EffectEvents, AMovingDecorationWrapsAroundTheScreen)
{
    struct Case {
        int x, y;
        double speed, direction;  // pixels per tick; degrees, 0 up, 90 left
        int new_x, new_y;
    } cases[] = {
        {0, 100, 2, 90, 928, 100},    // out on the left, in on the right
        {929, 100, 2, 270, 1, 100},   // out on the right
        {100, 1, 2, 0, 100, 523},     // out at the top
        {100, 100, 0.5, 90, 100, 100},  // half a pixel stays in the fraction
    };
    for (const Case& c : cases) {
        auto* decoration = place<Object_62>(c.x, c.y);
        set_value(decoration, Object_62::movement_speed, c.speed);
        set_value(decoration, Object_62::movement_direction, c.direction);
        set_value(decoration, Object_62::scale_percent, 100);
        set_string(decoration, Object_62::sync_routing, "Null Routing");
        game->pass();
        EXPECT_EQ(decoration->x, c.new_x) << c.x << "," << c.y;
        EXPECT_EQ(decoration->y, c.new_y) << c.x << "," << c.y;
        decoration->destroy();
        game->pass();
    }
}

// With phase 0 the amount is added in full and with 180 it is subtracted: 100 + 200 is held at
// 255, 100 - 200 at 0, and a scale of 50 - 80 at 0 as well.
TEST_F(EffectEvents, OscillatorsAddToTheFreshValuesOfEachTick)
{
    struct Case {
        const char* routing;
        double amount, phase;
        double transparency, scale;  // after each tick, from 100 and 50 %
    } cases[] = {
        {"Transparency", 40, 0, 140, 50},
        {"Transparency", 200, 0, 255, 50},  // clamped
        {"Transparency", 200, 180, 0, 50},
        {"Scale", 30, 0, 100, 80},
        {"Scale", 80, 180, 100, 0},  // never below 0
    };
    for (const Case& c : cases) {
        auto* decoration = place<Object_62>(300, 300);
        set_value(decoration, Object_62::transparency, 100);
        set_value(decoration, Object_62::scale_percent, 50);
        set_value(decoration, Object_62::oscillator_a_phase, c.phase);  // standing still
        set_value(decoration, Object_62::oscillator_a_amount, c.amount);
        set_string(decoration, Object_62::oscillator_a_routing, c.routing);
        set_string(decoration, Object_62::sync_routing, "Null Routing");
        // The second tick must show the same result as the first. If the oscillator added to its
        // own last output, 100 + 40 would become 180 in the second tick.
        for (int tick = 0; tick < 2; ++tick) {
            game->pass();
            EXPECT_EQ(decoration->blend_color.inverted_alpha(), c.transparency) << c.routing << " " << c.amount;
            EXPECT_NEAR(decoration->get_scale_percent(), c.scale, 1e-9) << c.routing << " " << c.amount;
        }
        decoration->destroy();
        game->pass();
    }
}

}  // namespace
