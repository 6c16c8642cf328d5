// Orb powers: the power input spends the held orb charge and releases the orb's power: an extra
// jump, a timed flight, a dash sideways or upward, a robot-killer shot or a spell of invisibility.
// The flight and the dashes are carried on by the orb flight group, which starts in the same tick.
#include <algorithm>

#include "engine/objects/maths.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/player/player_character.h"
#include "game/events/player/player_glow.h"
#include "game/frames/frame3.h"

namespace {

// The orb kinds a charge may have.
constexpr double orb_jump = 0, orb_flight = 1, orb_dash = 2, orb_shot = 3, orb_dash_up = 4, orb_invisibility = 5;

using Settings = QuobbSettings_51;
using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;

// The glows: animation 13 is the soft glow, 14 the burst; transparency gained per tick.
constexpr int soft_glow = 13, burst_glow = 14;
constexpr double power_glow_fading = 2, no_charge_glow_fading = 15;
// The shot: the bullet's flying animation.
constexpr int bullet_animation = 12;
// The invisibility fades the character by this much transparency per tick, and back.
constexpr int invisibility_fade_step = 5;

struct Rgb {
    int red, green, blue;
};
constexpr Rgb flight_colour{0, 255, 0}, dash_colour{0, 0, 255}, dash_up_colour{255, 255, 0};

// The flight and the dashes start the same way, with a glow of their colour.
void start_power(Frame3& frame, const SelectionList& characters, double timer, double kind, Rgb colour)
{
    for (FrameObject* character : characters) {
        set_value(character, Quobb_52::power_timer, timer);
        set_value(character, Quobb_52::collided, 0);
        set_value(character, Quobb_52::power_kind, kind);
    }
    if (!characters.empty()) {
        GlowSmokeEffect_55* glow = create_glow(frame, *characters.front(), burst_glow);
        glow->set_blend_rgb(saturate_to_int(packed_rgb(colour.red, colour.green, colour.blue)));
        make_additive(glow);
        set_value(glow, LayeredSprite::sprite_layer, 2);
        glow->set_scale(1.5);
        set_value(glow, GlowSmokeEffect_55::fading_speed, power_glow_fading);
    }
    request_sound(frame, "Orb Activate Flight", 2);
}

// The three glows of the orb jump.
void orb_jump_glows(Frame3& frame, const SelectionList& characters)
{
    if (characters.empty())
        return;
    FrameObject& character = *characters.front();
    GlowSmokeEffect_55* burst = create_glow(frame, character, burst_glow);
    burst->set_blend_rgb(saturate_to_int(packed_rgb(255, 128, 64)));
    make_additive(burst);
    set_value(burst, LayeredSprite::sprite_layer, 2);
    burst->set_scale(0.5);
    set_value(burst, GlowSmokeEffect_55::growth, 0.04);
    GlowSmokeEffect_55* flame = create_glow(frame, character, burst_glow);
    flame->set_blend_rgb(saturate_to_int(packed_rgb(255, 32, 0)));
    set_value(flame, LayeredSprite::sprite_layer, 2);
    flame->set_direction(1);
    set_value(flame, GlowSmokeEffect_55::fading_speed, 3);
    GlowSmokeEffect_55* smoke = create_glow(frame, character, burst_glow);
    set_value(smoke, LayeredSprite::sprite_layer, 2);
    smoke->set_direction(5);
    set_value(smoke, GlowSmokeEffect_55::fading_speed, 12);
    set_value(smoke, GlowSmokeEffect_55::growth, 0.03);
}

// A press without a charge: a glow and a sound that say so.
void no_charge_glow(Frame3& frame, const SelectionList& characters)
{
    if (characters.empty())
        return;
    GlowSmokeEffect_55* glow = create_glow(frame, *characters.front(), soft_glow);
    glow->set_direction(5);
    make_additive(glow);
    set_value(glow, LayeredSprite::sprite_layer, 2);
    set_value(glow, GlowSmokeEffect_55::fading_speed, no_charge_glow_fading);
    glow->set_scale(2);
    request_sound(frame, "Orb N/A", 2);
}

// The powers, each released by its orb kind; the charge is spent before.

void release_flight(Frame3& frame, const PlayerTick& tick, const SelectionList& characters)
{
    start_power(frame, characters, tick.setting(Settings::flight_duration), power_flight, flight_colour);
}

void release_dash(Frame3& frame, const PlayerTick& tick, const SelectionList& characters)
{
    for (FrameObject* c : characters) {
        set_value(c, Quobb_52::speed_x, tick.setting(Settings::dash_speed) * tick.facing());
        set_value(c, Quobb_52::speed_y, 0);
    }
    start_power(frame, characters, tick.setting(Settings::dash_timer), power_dash, dash_colour);
}

void release_dash_up(Frame3& frame, const PlayerTick& tick, const SelectionList& characters)
{
    for (FrameObject* c : characters) {
        set_value(c, Quobb_52::speed_x, 0);
        set_value(c, Quobb_52::speed_y, -tick.setting(Settings::dash_speed));
    }
    start_power(frame, characters, tick.setting(Settings::dash_timer), power_dash_up, dash_up_colour);
}

// At least the orb jump's speed upward; the character lets go of a wall.
void release_orb_jump(Frame3& frame, const PlayerTick& tick, const SelectionList& characters)
{
    for (FrameObject* c : characters) {
        set_value(c, Quobb_52::on_wall, 0);
        set_value(c, Quobb_52::speed_y, std::min(value_of(c, Quobb_52::speed_y), -tick.setting(Settings::orb_jump_speed)));
    }
    orb_jump_glows(frame, characters);
    request_sound(frame, "Orb Activate Jump", 2);
}

void release_shot(Frame3& frame, const PlayerTick&, const SelectionList& characters)
{
    if (!characters.empty()) {
        auto* shooter = as_active(characters.front());
        auto* bullet = create_room_object<RobotKillerBullet_80>(frame, shooter->x, shooter->y, shooter->layer_index);
        // Facing right (direction 0) the bullet flies at its speed plus the character's.
        const float own = float(value_of(shooter, Quobb_52::speed_x));
        const float speed = float(value_of(bullet, RobotKillerBullet_80::launch_speed));
        set_value(bullet, Moveable::velocity_x,
                  map_range(float(shooter->get_direction()), 16, 0, own - speed, own + speed, true));
        bullet->set_animation(bullet_animation);
    }
    request_sound(frame, "Orb Shoot", 0);
}

void release_invisibility(Frame3& frame, const PlayerTick& tick, const SelectionList&)
{
    for (FrameObject* companion : type_instances<QuobbAdditionalValues_123>(frame))
        set_value(companion, QuobbAdditionalValues_123::fade_ticks, tick.setting(Settings::invisibility_duration));
}

struct OrbPower {
    double kind;
    void (*release)(Frame3&, const PlayerTick&, const SelectionList&);
};
constexpr OrbPower orb_powers[] = {
    {orb_flight, release_flight}, {orb_dash, release_dash},          {orb_dash_up, release_dash_up},
    {orb_jump, release_orb_jump}, {orb_shot, release_shot}, {orb_invisibility, release_invisibility},
};

// Invisibility: the companion counts down while the character fades out, then it fades back. A
// second press ends it; the press that started it cannot, the count still being full.
void invisibility_events(Frame3& frame, const PlayerTick& tick, const SelectionList& characters, bool power)
{
    const SelectionList companions = type_instances<QuobbAdditionalValues_123>(frame);
    auto fading = [](FrameObject* c) { return value_of(c, QuobbAdditionalValues_123::fade_ticks); };
    if (power)
        for (FrameObject* companion : kept(companions, [&](FrameObject* c) {
                 return fading(c) > 0 && tick.setting(Settings::invisibility_duration) > fading(c);
             }))
            set_value(companion, QuobbAdditionalValues_123::fade_ticks, 0);
    auto fade = [&](int step) {
        for (FrameObject* c : characters)
            c->blend_color.set_inverted_alpha(c->blend_color.inverted_alpha() + step);
    };
    const SelectionList counting = kept(companions, [&](FrameObject* c) { return fading(c) > 0; });
    if (!counting.empty()) {
        for (FrameObject* companion : counting)
            set_value(companion, QuobbAdditionalValues_123::fade_ticks, fading(companion) - 1);
        fade(invisibility_fade_step);
    }
    if (!kept(companions, [&](FrameObject* c) { return fading(c) == 0; }).empty())
        fade(-invisibility_fade_step);
}

}  // namespace

void Frame3::player_orb_power_events()
{
    const PlayerTick tick(*this);
    const SelectionList characters = tick.characters();
    FrameObject* orb = tick.orb();
    const bool power = tick.input(InputVariables_50::power_pressed) == 1;
    const double charge = orb ? value_of(orb, PlayerVariables::orb_charge) : 0.0;

    if (power && charge == 0)
        no_charge_glow(*this, characters);
    // A flight started from the level begins without vertical speed.
    if (power && charge > 0 && value_of(orb, PlayerVariables::orb_kind) == orb_flight)
        for (FrameObject* c : kept(characters, [](FrameObject* c) { return value_of(c, Quobb_52::on_level) == 1; }))
            set_value(c, Quobb_52::speed_y, 0);
    // The press spends the charge on the power of its kind.
    if (power && charge > 0)
        for (const OrbPower& row : orb_powers)
            if (value_of(orb, PlayerVariables::orb_kind) == row.kind) {
                set_value(orb, PlayerVariables::orb_charge, 0);
                row.release(*this, tick, characters);
                break;
            }
    invisibility_events(*this, tick, characters, power);
}
