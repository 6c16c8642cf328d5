// Orb powers: the power input spends the held orb charge and releases the orb's power: an extra
// jump, a timed flight, a dash sideways or upward, a robot-killer shot or a spell of invisibility.
// The flight and the dashes are carried on by the orb flight group, which starts in the same tick.
#include <algorithm>

#include "engine/objects/maths.h"
#include "game/events/player/player_character.h"
#include "game/events/player/player_glow.h"
#include "game/frames/frame3.h"

namespace {

// The orb kinds.
constexpr double orb_jump = 0, orb_flight = 1, orb_dash = 2, orb_shot = 3, orb_dash_up = 4, orb_invisibility = 5;

// Tuning of the powers, values of the character's settings.
enum : int {
    dash_speed = 18, flight_duration = 19, orb_jump_speed = 21, dash_timer = 22, invisibility_duration = 23
};

constexpr int bullet_speed = 0;     // of the robot-killer bullet, preset by its type
constexpr int bullet_velocity = 8;  // its horizontal velocity, applied by the movable objects

// The flight and the dashes start the same way, with a glow of their colour.
void start_power(Frame3& frame, const SelectionList& characters, double timer, double kind, int red, int green,
                 int blue)
{
    for (FrameObject* character : characters) {
        set_value(character, power_timer, timer);
        set_value(character, collided, 0);
        set_value(character, power_kind, kind);
    }
    if (!characters.empty()) {
        GlowSmokeEffect_55* glow = create_glow(frame, *characters.front(), 14);
        glow->set_blend_rgb(int(packed_rgb(red, green, blue)));
        make_additive(glow);
        set_value(glow, 24, 2);
        glow->set_scale(1.5);
        set_value(glow, 0, 2);
    }
    request_sound(frame, "Orb Activate Flight", 2);
}

// The three glows of the orb jump.
void orb_jump_glows(Frame3& frame, const SelectionList& characters)
{
    if (characters.empty())
        return;
    FrameObject& character = *characters.front();
    GlowSmokeEffect_55* burst = create_glow(frame, character, 14);
    burst->set_blend_rgb(int(packed_rgb(255, 128, 64)));
    make_additive(burst);
    set_value(burst, 24, 2);
    burst->set_scale(0.5);
    set_value(burst, 4, 0.04);
    GlowSmokeEffect_55* flame = create_glow(frame, character, 14);
    flame->set_blend_rgb(int(packed_rgb(255, 32, 0)));
    set_value(flame, 24, 2);
    flame->set_direction(1);
    set_value(flame, 0, 3);
    GlowSmokeEffect_55* smoke = create_glow(frame, character, 14);
    set_value(smoke, 24, 2);
    smoke->set_direction(5);
    set_value(smoke, 0, 12);
    set_value(smoke, 4, 0.03);
}

}  // namespace

void Frame3::player_orb_power_events()
{
    const PlayerTick tick(*this);
    const SelectionList characters = tick.characters();
    FrameObject* orb = tick.orb();
    const bool power = tick.input(11) == 1;
    auto charge = [orb] { return orb ? value_of(orb, 0) : 0.0; };
    auto kind = [orb] { return orb ? value_of(orb, 1) : 0.0; };
    auto spend = [orb] {
        if (orb)
            set_value(orb, 0, 0);
    };

    if (power && charge() == 0 && !characters.empty()) {
        GlowSmokeEffect_55* glow = create_glow(*this, *characters.front(), 13);
        glow->set_direction(5);
        make_additive(glow);
        set_value(glow, 24, 2);
        set_value(glow, 0, 15);
        glow->set_scale(2);
        request_sound(*this, "Orb N/A", 2);
    }
    // A flight started from the level begins without vertical speed.
    if (power && charge() > 0 && kind() == orb_flight)
        for (FrameObject* c : kept(characters, [](FrameObject* c) { return value_of(c, on_level) == 1; }))
            set_value(c, speed_y, 0);
    // Each power spends the charge before the next is tested, so at most one fires.
    if (power && charge() > 0 && kind() == orb_flight) {
        spend();
        start_power(*this, characters, tick.setting(flight_duration), 0, 0, 255, 0);
    }
    if (power && charge() > 0 && kind() == orb_dash) {
        spend();
        for (FrameObject* c : characters) {
            set_value(c, speed_x, tick.setting(dash_speed) * tick.facing());
            set_value(c, speed_y, 0);
        }
        start_power(*this, characters, tick.setting(dash_timer), 1, 0, 0, 255);
    }
    if (power && charge() > 0 && kind() == orb_dash_up) {
        spend();
        for (FrameObject* c : characters) {
            set_value(c, speed_x, 0);
            set_value(c, speed_y, -tick.setting(dash_speed));
        }
        start_power(*this, characters, tick.setting(dash_timer), 2, 255, 255, 0);
    }
    if (power && charge() > 0 && kind() == orb_jump) {
        // At least the orb jump's speed upward; the character lets go of a wall.
        for (FrameObject* c : characters) {
            set_value(c, on_wall, 0);
            set_value(c, speed_y, std::min(value_of(c, speed_y), -tick.setting(orb_jump_speed)));
        }
        spend();
        orb_jump_glows(*this, characters);
        request_sound(*this, "Orb Activate Jump", 2);
    }
    if (power && charge() > 0 && kind() == orb_shot) {
        spend();
        if (!characters.empty()) {
            auto* shooter = as_active(characters.front());
            auto* bullet = create_instance<RobotKillerBullet_80>(*this, shooter->x, shooter->y, shooter->layer_index);
            // Facing right (direction 0) the bullet flies at its speed plus the character's.
            const float own = float(value_of(shooter, speed_x)), speed = float(value_of(bullet, bullet_speed));
            set_value(bullet, bullet_velocity,
                      map_range(float(shooter->get_direction()), 16, 0, own - speed, own + speed, true));
            bullet->set_animation(12);
        }
        request_sound(*this, "Orb Shoot", 0);
    }

    // Invisibility: the companion counts down while the character fades out, then it fades back.
    const SelectionList companions = type_instances<QuobbAdditionalValues_123>(*this);
    auto fading = [](FrameObject* c) { return value_of(c, 0); };
    if (power && charge() > 0 && kind() == orb_invisibility) {
        spend();
        for (FrameObject* companion : companions)
            set_value(companion, 0, tick.setting(invisibility_duration));
    }
    // A second press ends it; the press that started it cannot, the count still being full.
    if (power)
        for (FrameObject* companion : kept(companions, [&](FrameObject* c) {
                 return fading(c) > 0 && tick.setting(invisibility_duration) > fading(c);
             }))
            set_value(companion, 0, 0);
    auto fade = [&](int step) {
        for (FrameObject* c : characters)
            c->blend_color.set_inverted_alpha(c->blend_color.inverted_alpha() + step);
    };
    const SelectionList counting = kept(companions, [&](FrameObject* c) { return fading(c) > 0; });
    if (!counting.empty()) {
        for (FrameObject* companion : counting)
            set_value(companion, 0, fading(companion) - 1);
        fade(5);
    }
    if (!kept(companions, [&](FrameObject* c) { return fading(c) == 0; }).empty())
        fade(-5);
}
