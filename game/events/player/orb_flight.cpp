// A running orb power (the flight or a dash) in place of the player's own actions: the loop sound
// and the trail colour in its first tick, steering of the flight, a trail of glowing particles, the
// power animation, and the end of the power on a collision, a second press or the timeout. Gravity
// and braking do not act, so a dash keeps its speed until it ends.
#include <algorithm>

#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/player/player_character.h"
#include "game/events/player/player_glow.h"
#include "game/frames/frame3.h"

namespace {

using Settings = QuobbSettings_51;
constexpr int power_animation = 15;

// The power's timer still stands at its start: its first tick.
bool first_tick(FrameObject* c, const PlayerTick& tick)
{
    const double kind = value_of(c, Quobb_52::power_kind), timer = value_of(c, Quobb_52::power_timer);
    return (kind == power_flight && timer == tick.setting(Settings::flight_duration)) ||
           (kind >= power_dash && timer == tick.setting(Settings::dash_timer));
}

// A press ends the power in any tick but its first.
bool cancelled_by_press(FrameObject* c, const PlayerTick& tick)
{
    const double kind = value_of(c, Quobb_52::power_kind), timer = value_of(c, Quobb_52::power_timer);
    return (kind == power_flight && tick.setting(Settings::flight_duration) > timer) || (kind >= power_dash && tick.setting(Settings::dash_timer) > timer);
}

// Two particles a tick: a plain one, and a larger one in the trail's colour.
void trail_particle(Frame3& frame, FrameObject& character, bool coloured)
{
    GlowSmokeEffect_55* particle = create_glow(frame, character, 14);
    if (coloured)
        particle->set_blend_rgb(saturate_to_int(value_of(&character, Quobb_52::trail_colour)));
    particle->set_direction(pick_random({1, 2}));
    set_value(particle, GlowSmokeEffect_55::fading_speed, coloured ? 15 : 7);
    particle->set_scale(randrange(20) / 100.0 + (coloured ? 0.2 : 0.05));
    make_additive(particle);
    set_value(particle, GlowSmokeEffect_55::rotation, randrange(360));
    if (coloured)
        set_value(particle, LayeredSprite::sprite_layer, 2);
}

}  // namespace

void Frame3::events_orb_flight()
{
    const PlayerTick tick(*this);
    const SelectionList all = tick.characters();
    auto where = [&](auto condition) { return kept(all, condition); };

    if (!where([&](FrameObject* c) { return first_tick(c, tick); }).empty())
        activate_group(group_orb_flight_sound);
    if (!run_group(group_orb_flight_sound, &Frame3::events_orb_flight_sound))
        return;

    // Steering the flight; without input each speed brakes toward 0.
    const SelectionList flying = where([](FrameObject* c) { return value_of(c, Quobb_52::power_kind) == power_flight; });
    const float horizontal = float(tick.input(InputVariables_50::horizontal_held)), vertical = float(tick.input(InputVariables_50::vertical_held));
    const float accel = float(tick.setting(Settings::flight_steering)), top = float(tick.setting(Settings::dash_speed));
    const float braking = float(tick.setting(Settings::flight_braking));
    for (FrameObject* c : flying) {
        set_value(c, Quobb_52::speed_x, value_of(c, Quobb_52::speed_x) + accel * horizontal);
        set_value(c, Quobb_52::speed_y, value_of(c, Quobb_52::speed_y) + accel * vertical);
        set_value(c, Quobb_52::speed_x, clamp_value(float(value_of(c, Quobb_52::speed_x)), -top, top));
        set_value(c, Quobb_52::speed_y, clamp_value(float(value_of(c, Quobb_52::speed_y)), -top, top));
    }
    if (horizontal == 0)
        for (FrameObject* c : flying)
            set_value(c, Quobb_52::speed_x, approach_value(float(value_of(c, Quobb_52::speed_x)), braking, 0));
    if (vertical == 0)
        for (FrameObject* c : flying)
            set_value(c, Quobb_52::speed_y, approach_value(float(value_of(c, Quobb_52::speed_y)), braking, 0));

    if (!all.empty()) {
        trail_particle(*this, *all.front(), false);
        trail_particle(*this, *all.front(), true);
    }
    for (FrameObject* c : where([](FrameObject* c) { return !as_active(c)->is_animation(power_animation); }))
        as_active(c)->set_animation(power_animation);

    // The end of the power: a burst at the character, the loop sound stops and "Orb Release" plays.
    auto burst = [this](const SelectionList& ending) {
        GlowSmokeEffect_55* glow = create_glow(*this, *ending.front(), 14);
        glow->set_blend_rgb(saturate_to_int(value_of(ending.front(), Quobb_52::trail_colour)));
        make_additive(glow);
        set_value(glow, LayeredSprite::sprite_layer, 2);
        glow->set_scale(0.7);
        run_event_loop(FastLoop::stop_flight_sounds, 1, [this] { loop_stop_flight_sounds(); });
    };
    if (const SelectionList hit = where([](FrameObject* c) { return value_of(c, Quobb_52::collided) == 1; }); !hit.empty()) {
        for (FrameObject* c : hit)
            for (int value : {Quobb_52::power_timer, Quobb_52::speed_x, Quobb_52::speed_y})
                set_value(c, value, 0);
        burst(hit);
        if (leaving_group())
            return;
    }
    if (tick.input(InputVariables_50::power_pressed) == 1)
        if (const SelectionList pressed = where([&](FrameObject* c) { return cancelled_by_press(c, tick); });
            !pressed.empty()) {
            for (FrameObject* c : pressed)
                set_value(c, Quobb_52::power_timer, 0);
            burst(pressed);
            if (leaving_group())
                return;
        }
    const SelectionList ending = where([](FrameObject* c) { return value_of(c, Quobb_52::power_timer) == 1; });
    if (!ending.empty()) {
        burst(ending);
        if (leaving_group())
            return;
        // After the loop the action works on every character again.
        for (FrameObject* c : tick.characters())
            set_value(c, Quobb_52::power_timer, 0);
    }
    for (FrameObject* c : tick.characters())
        set_value(c, Quobb_52::power_timer, std::max(value_of(c, Quobb_52::power_timer) - 1, 0.0));
    end_group(group_orb_flight);
}

// The power's first tick: its loop sound and the colour of its trail.
void Frame3::events_orb_flight_sound()
{
    request_looping_sound(*this, "Orb Flight Loop", 2);
    const SelectionList all = type_instances<Quobb_52>(*this);
    for (FrameObject* c : kept(all, [](FrameObject* c) { return value_of(c, Quobb_52::power_kind) == power_flight; }))
        set_value(c, Quobb_52::trail_colour, packed_rgb(64, 128 + randrange(128), 64));
    for (FrameObject* c : kept(all, [](FrameObject* c) { return value_of(c, Quobb_52::power_kind) == power_dash; }))
        set_value(c, Quobb_52::trail_colour, packed_rgb(64, 64, 128 + randrange(128)));
    for (FrameObject* c : kept(all, [](FrameObject* c) { return value_of(c, Quobb_52::power_kind) == power_dash_up; }))
        set_value(c, Quobb_52::trail_colour, packed_rgb(255, 255, 0));
    end_group(group_orb_flight_sound);
}
