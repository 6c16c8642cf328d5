// The twilight: a ring of darkness closes in on the player while the time that a room script gave
// runs out. Standing still charges a shine that pushes the darkness back and flashes when full;
// standing still on a warp symbol builds a glow that tells the scripts
// "sprite_warpsymbol_activated"; a full darkness with no shine and no glow kills the player.
//
// The frame variables hold the ticks left (negative once the time is up). Charges run 0 to 400
// (the shine), the ring's closing and the darkness 0 to 700, the glow 0 to 240.
#include <algorithm>
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"

namespace {

constexpr int still_on_ground = 11, still_in_air = 16;  // animations of a player who holds still
constexpr int effect_layer = 0, sound_layer = 2;

constexpr double full_shine = 400;       // a full charge flashes
constexpr double shine_drain = -15;      // the charge's change per tick while the player moves
constexpr double flash_ticks = 30;       // a flash fades out over this many ticks
constexpr double full_glow = 240;        // a full glow at a warp symbol opens the way out
constexpr double glow_fall = 15;         // per tick, away from a warp symbol
constexpr double closed_sight = 700;     // the ring of the sight fully closed
constexpr double sight_opening = 1.5;    // per tick while the shine charges
constexpr double full_darkness = 700;
constexpr double darkness_fall = 4;      // per tick while the shine charges

template <typename Type>
bool any_of_type(Frame& frame, auto condition)
{
    const SelectionList& list = type_instances<Type>(frame);
    return std::any_of(list.begin(), list.end(), condition);
}

template <typename Type>
void each_of_type(Frame& frame, auto action)
{
    for (FrameObject* object : type_instances<Type>(frame))
        action(object);
}

double first_value(Frame& frame, int type_id, int index)
{
    FrameObject* object = frame.instance_of_type(type_id);
    return object ? value_of(object, index) : 0;
}

// A looping sound whose volume and frequency these events drive, found again by its label.
void tracked_sound(Frame& frame, const std::string& sound)
{
    set_string(request_looping_sound(frame, sound, sound_layer), SFXEmitter_153::kind, sound);
}

// Volume and frequency of a tracked sound from a charge: the volume follows a cosine over the
// charge's period between the sound's maximum and minimum volume, the frequency rises with it.
void drive_sound(Frame& frame, const std::string& label, double charge, float period, float low, float high)
{
    for (FrameObject* emitter : with_string(type_instances<SFXEmitter_153>(frame), SFXEmitter_153::kind, label)) {
        const auto quietest = static_cast<float>(value_of(emitter, SFXEmitter_153::volume_modulator_min));
        const auto loudest = static_cast<float>(value_of(emitter, SFXEmitter_153::volume_modulator_max));
        set_value(emitter, SFXEmitter_153::volume, round_half_away(wave_value(1, charge, 0, period, loudest, quietest)));
        set_value(emitter, SFXEmitter_153::frequency,
                  round_half_away(map_range(charge, low, high, value_of(emitter, SFXEmitter_153::frequency_modulator_min),
                                            value_of(emitter, SFXEmitter_153::frequency_modulator_max), true)));
    }
}


// The twilight's objects follow the player's body; without one (the room always has one) they
// stay where they are.
struct Twilight {
    Frame3& frame;
    FrameObject* variables;
    FrameObject* body;

    double ticks_left() const { return value_of(variables, FrameVariables_57::twilight_ticks_left); }
    void follow_body(FrameObject* object) const
    {
        if (body)
            object->set_position(body->x, body->y);
    }
    bool quobb_in(int animation) const
    {
        return any_of_type<Quobb_52>(frame, [animation](FrameObject* q) { return as_active(q)->is_animation(animation); });
    }
};

bool shine_draining(FrameObject* shine)
{
    return value_of(shine, TwilightShine_171::charge_change) <= 0;
}

// The shine charges while the player holds still and no glow builds, faster with more time left;
// a full shine flashes and pushes the darkness back.
void charge_shine(const Twilight& twilight)
{
    Frame3& frame = twilight.frame;
    frame.global_values->set(GlobalValue::script_success, 1);
    const bool glow_idle = any_of_type<TwilightExitGlow_177>(
        frame, [](FrameObject* glow) { return value_of(glow, TwilightExitGlow_177::exit_charge) == 0; });
    if ((twilight.quobb_in(still_on_ground) || twilight.quobb_in(still_in_air)) && glow_idle) {
        frame.global_values->set(GlobalValue::script_success, 0);
        const float speed = wave_value(0, clamp_value(twilight.ticks_left(), -500, 500), 0, 2000, -1, 1);
        each_of_type<TwilightShine_171>(
            frame, [speed](FrameObject* shine) { set_value(shine, TwilightShine_171::charge_change, speed); });
    }
    if (frame.global_values->get(GlobalValue::script_success) == 1)
        each_of_type<TwilightShine_171>(
            frame, [](FrameObject* shine) { set_value(shine, TwilightShine_171::charge_change, shine_drain); });
    each_of_type<TwilightShine_171>(frame, [](FrameObject* shine) {
        const double charge = value_of(shine, TwilightShine_171::charge) + value_of(shine, TwilightShine_171::charge_change);
        set_value(shine, TwilightShine_171::charge, std::min(std::max(charge, 0.0), full_shine));
    });
    each_of_type<TwilightShine_171>(frame, [&](FrameObject* shine) {
        const double charge = value_of(shine, TwilightShine_171::charge);
        twilight.follow_body(shine);
        as_active(shine)->set_angle(randrange(360));
        as_active(shine)->set_scale(map_range(charge, 70, full_shine, 1.5f, 1.0f, true));
        set_transparency(shine, map_range(charge, 70, full_shine, 255, 160, true));
    });

    const SelectionList full = kept(type_instances<TwilightShine_171>(frame), [](FrameObject* shine) {
        return value_of(shine, TwilightShine_171::charge) >= full_shine;
    });
    if (!full.empty()) {
        each_of_type<TwilightSight_169>(frame, [](FrameObject* sight) { set_value(sight, TwilightSight_169::narrowing, 0); });
        for (FrameObject* shine : full)
            set_value(shine, TwilightShine_171::charge, 0);
        each_of_type<TwilightBlackness_170>(
            frame, [](FrameObject* dark) { set_value(dark, TwilightBlackness_170::darkness, 0); });
        each_of_type<TwilightFlash_172>(frame, [](FrameObject* flash) { set_value(flash, TwilightFlash_172::age, 0); });
        request_sound(frame, "Flash", sound_layer);
    }
    drive_sound(frame, "Charge Flash", first_value(frame, TwilightShine_171::type_id, TwilightShine_171::charge), 500,
                80, full_shine);
}

// A flash shrinks from eight times its size and fades out.
void fade_flash(const Twilight& twilight)
{
    each_of_type<TwilightFlash_172>(twilight.frame, [&](FrameObject* flash) {
        const double age = value_of(flash, TwilightFlash_172::age);
        twilight.follow_body(flash);
        set_transparency(flash, round_half_away(map_range(age, 0, flash_ticks, 0, 255, true)));
        as_active(flash)->set_scale(round_half_away(map_range(age, 0, flash_ticks, 8, 1, true)));
        set_value(flash, TwilightFlash_172::age, std::min(age + 1, flash_ticks));
    });
}

bool stands_on_warp_symbol(Frame3& frame, const FrameObject* quobb)
{
    return any_of_type<WarpSymbol_174>(frame, [quobb](FrameObject* symbol) {
        return symbol->x >= quobb->x - 16 && symbol->x <= quobb->x + 16 && symbol->y > quobb->y &&
               symbol->y <= quobb->y + 36;
    });
}

// The glow builds while the player stands still on a warp symbol, and falls quickly otherwise.
void build_exit_glow(const Twilight& twilight)
{
    Frame3& frame = twilight.frame;
    each_of_type<TwilightExitGlow_177>(frame, [&](FrameObject* glow) { twilight.follow_body(glow); });
    frame.global_values->set(GlobalValue::script_success, 0);
    const SelectionList standing = kept(type_instances<Quobb_52>(frame),
                                        [](FrameObject* q) { return as_active(q)->is_animation(still_on_ground); });
    if (!standing.empty() && stands_on_warp_symbol(frame, standing.front())) {
        frame.global_values->set(GlobalValue::script_success, 1);
        each_of_type<TwilightExitGlow_177>(frame, [](FrameObject* glow) {
            set_value(glow, TwilightExitGlow_177::exit_charge,
                      std::min(value_of(glow, TwilightExitGlow_177::exit_charge) + 1, full_glow));
        });
    }
    if (frame.global_values->get(GlobalValue::script_success) == 0)
        each_of_type<TwilightExitGlow_177>(frame, [](FrameObject* glow) {
            set_value(glow, TwilightExitGlow_177::exit_charge,
                      std::max(value_of(glow, TwilightExitGlow_177::exit_charge) - glow_fall, 0.0));
        });
    // Its look follows the charge, with a flicker of its width drawn for every glow, then one of
    // its height.
    const auto charge = [](Active* glow) { return value_of(glow, TwilightExitGlow_177::exit_charge); };
    for_each_action<Active>(
        type_instances<TwilightExitGlow_177>(frame),
        [&](Active* glow) { set_transparency(glow, map_range(charge(glow), 0, full_glow, 255, 0, true)); },
        [&](Active* glow) {
            glow->set_x_scale(random_float_range(1.0f, 1.15f) * map_range(charge(glow), 0, full_glow, 0.8f, 1.4f, true));
        },
        [&](Active* glow) {
            glow->set_y_scale(random_float_range(1.0f, 1.15f) * map_range(charge(glow), 0, full_glow, 0.6f, 2.0f, true));
        });
}

// A full glow opens the way out, once per glow; false when the scripts' answer left the group.
bool open_exit(Frame3& frame)
{
    const SelectionList opened = kept(type_instances<TwilightExitGlow_177>(frame), [](FrameObject* glow) {
        return value_of(glow, TwilightExitGlow_177::exit_charge) == full_glow &&
               value_of(glow, TwilightExitGlow_177::warp_activated) == 0;
    });
    if (!opened.empty()) {
        frame.call_script_hook(std::string("sprite_warpsymbol_activated"));
        for (FrameObject* glow : opened)
            set_value(glow, TwilightExitGlow_177::warp_activated, 1);
        each_of_type<TwilightBlackness_170>(
            frame, [](FrameObject* dark) { set_value(dark, TwilightBlackness_170::darkness, 0); });
        each_of_type<TwilightSight_169>(frame, [](FrameObject* sight) { set_value(sight, TwilightSight_169::narrowing, 0); });
        if (frame.leaving_group())
            return false;
    }
    drive_sound(frame, "Charge Exit", first_value(frame, TwilightExitGlow_177::type_id, TwilightExitGlow_177::exit_charge),
                400, 80, full_glow);
    return true;
}

// The aura pulses, dims as time runs short and turns its hue.
void pulse_aura(const Twilight& twilight)
{
    Frame3& frame = twilight.frame;
    const double shine_charge = first_value(frame, TwilightShine_171::type_id, TwilightShine_171::charge);
    const double left = twilight.ticks_left();
    const double room_ticks = frame.global_values->get(GlobalValue::ticks_in_room);
    each_of_type<TwilightAura_173>(frame, [&](FrameObject* aura) {
        twilight.follow_body(aura);
        set_transparency(aura, shine_charge / 3 + map_range(left, 450, 700, 255, 150, true));
        as_active(aura)->set_scale(wave_value(0, room_ticks, 0, 150, 0.9f, 1.1f) * map_range(left, 450, 700, 0.4f, 1.0f, true));
        aura->set_shader_parameter("fHue", std::fmod(aura->get_shader_parameter("fHue") + 0.005, 3.0));
    });
}

// The sight ring opens while the shine charges and closes while it does not.
void move_sight_ring(const Twilight& twilight)
{
    Frame3& frame = twilight.frame;
    const bool charging = any_of_type<TwilightShine_171>(frame, [](FrameObject* shine) {
        return value_of(shine, TwilightShine_171::charge) > 20 && value_of(shine, TwilightShine_171::charge_change) > 0;
    });
    const auto no_darkness = [](FrameObject* dark) { return value_of(dark, TwilightBlackness_170::darkness) == 0; };
    if (charging && any_of_type<TwilightBlackness_170>(frame, no_darkness))
        each_of_type<TwilightSight_169>(frame, [](FrameObject* sight) {
            set_value(sight, TwilightSight_169::narrowing,
                      std::max(value_of(sight, TwilightSight_169::narrowing) - sight_opening, 0.0));
        });
    if (any_of_type<TwilightShine_171>(frame, shine_draining))
        each_of_type<TwilightSight_169>(frame, [](FrameObject* sight) {
            set_value(sight, TwilightSight_169::narrowing,
                      std::min(value_of(sight, TwilightSight_169::narrowing) + 1, closed_sight));
        });
    each_of_type<TwilightSight_169>(frame, [&](FrameObject* sight) {
        twilight.follow_body(sight);
        as_active(sight)->set_scale(random_float_range(1.0f, 1.15f) *
                                    map_range(value_of(sight, TwilightSight_169::narrowing), 240, closed_sight, 17,
                                              3.84f, true));
    });
}

// Once the time is up and the ring has closed, the darkness grows.
void grow_darkness(const Twilight& twilight)
{
    Frame3& frame = twilight.frame;
    each_of_type<TwilightBlackness_170>(frame, [&](FrameObject* dark) { twilight.follow_body(dark); });
    if (any_of_type<TwilightShine_171>(
            frame, [](FrameObject* shine) { return value_of(shine, TwilightShine_171::charge_change) > 0; }))
        each_of_type<TwilightBlackness_170>(frame, [](FrameObject* dark) {
            set_value(dark, TwilightBlackness_170::darkness,
                      std::max(value_of(dark, TwilightBlackness_170::darkness) - darkness_fall, 0.0));
        });
    const bool ring_closed = any_of_type<TwilightSight_169>(
        frame, [](FrameObject* sight) { return value_of(sight, TwilightSight_169::narrowing) == closed_sight; });
    if (any_of_type<TwilightShine_171>(frame, shine_draining) && ring_closed && twilight.ticks_left() < 0)
        each_of_type<TwilightBlackness_170>(frame, [](FrameObject* dark) {
            set_value(dark, TwilightBlackness_170::darkness,
                      std::min(value_of(dark, TwilightBlackness_170::darkness) + 1, full_darkness));
        });
    each_of_type<TwilightBlackness_170>(frame, [](FrameObject* dark) {
        set_transparency(dark, map_range(value_of(dark, TwilightBlackness_170::darkness), 0, full_darkness, 255, 0, true));
    });
}

// A full darkness with no shine and no glow kills the player.
void time_out(Frame3& frame)
{
    const bool dark = any_of_type<TwilightBlackness_170>(frame, [](FrameObject* blackness) {
        return value_of(blackness, TwilightBlackness_170::darkness) == full_darkness;
    });
    const bool no_shine = any_of_type<TwilightShine_171>(
        frame, [](FrameObject* shine) { return value_of(shine, TwilightShine_171::charge) == 0; });
    const bool no_glow = any_of_type<TwilightExitGlow_177>(frame, [](FrameObject* glow) {
        return value_of(glow, TwilightExitGlow_177::exit_charge) == 0 &&
               value_of(glow, TwilightExitGlow_177::warp_activated) == 0;
    });
    if (!dark || !no_shine || !no_glow)
        return;
    const double delay = first_value(frame, CommonPlayerSettings_79::type_id, CommonPlayerSettings_79::death_delay);
    each_of_type<CommonPlayerVariablesResettedOnDeath_69>(frame, [delay](FrameObject* common) {
        set_value(common, CommonPlayerVariablesResettedOnDeath_69::death_delay, delay);
        set_string(common, CommonPlayerVariablesResettedOnDeath_69::death_cause, "Twilight Timeout");
    });
    frame.activate_group(group_death);
}

}  // namespace

void Frame3::events_twilight()
{
    if (type_instances<TwilightSight_169>(*this).empty())
        activate_group(group_twilight_charge);
    if (!run_group(group_twilight_charge, &Frame3::events_twilight_charge))
        return;

    auto* variables = first_instance<FrameVariables_57>(*this);
    if (!variables)
        return;
    const Twilight twilight{*this, variables, first_qualifier_instance(qualifier_player)};
    charge_shine(twilight);
    fade_flash(twilight);
    build_exit_glow(twilight);
    if (!open_exit(*this))
        return;
    pulse_aura(twilight);
    move_sight_ring(twilight);
    grow_darkness(twilight);
    add_value(variables, FrameVariables_57::twilight_ticks_left, -1);
    time_out(*this);
}

void Frame3::events_twilight_charge()
{
    as_active(create_instance<TwilightSight_169>(*this, 0, 0, effect_layer))->set_animation(12);
    auto* darkness = create_instance<TwilightBlackness_170>(*this, 0, 0, effect_layer);
    darkness->set_animation(12);
    darkness->set_scale(2.0);
    create_instance<TwilightShine_171>(*this, 0, 0, effect_layer);
    create_instance<TwilightFlash_172>(*this, 0, 0, effect_layer)->blend_color.set_inverted_alpha(255);
    create_instance<TwilightAura_173>(*this, 0, 0, effect_layer)->set_shader(&hue_shader);
    create_instance<TwilightExitGlow_177>(*this, 0, 0, effect_layer)->set_shader(&additive_shader);
    tracked_sound(*this, "Charge Flash");
    tracked_sound(*this, "Charge Exit");
    end_group(group_twilight_charge);
}
