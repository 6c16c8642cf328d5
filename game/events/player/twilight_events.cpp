// The twilight: a ring of darkness closes in on the player while the time that a room script gave
// runs out. Standing still charges a shine that pushes the darkness back and flashes when full;
// standing still on a warp symbol builds a glow that tells the scripts
// "sprite_warpsymbol_activated"; a full darkness with no shine and no glow kills the player.
//
// The frame variables' value 4 holds the ticks left (negative once the time is up). Charges run
// 0 to 400 (the shine), the ring's closing and the darkness 0 to 700, the glow 0 to 240.
#include <algorithm>
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"

namespace {

constexpr int ticks_left = value_E;
constexpr int scratch_flag = 2;  // global value: set while no charge may build
constexpr int in_room_ticks = 3;  // global value
constexpr int still_on_ground = 11, still_in_air = 16;  // animations of a player who holds still
constexpr int effect_layer = 0, sound_layer = 2;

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
    // Without a player body (the room always has one) the effects stay where they are.
    FrameObject* body = first_qualifier_instance(qualifier_player);
    const auto follow_body = [body](FrameObject* object) {
        if (body)
            object->set_position(body->x, body->y);
    };
    const double left = value_of(variables, ticks_left);

    // The shine charges while the player holds still and no glow builds, faster with more time left.
    global_values->set(scratch_flag, 1);
    const bool glow_idle = any_of_type<TwilightExitGlow_177>(*this, [](FrameObject* g) { return value_of(g, value_A) == 0; });
    const auto quobb_in = [this](int animation) {
        return any_of_type<Quobb_52>(*this, [animation](FrameObject* q) { return as_active(q)->is_animation(animation); });
    };
    if ((quobb_in(still_on_ground) || quobb_in(still_in_air)) && glow_idle) {
        global_values->set(scratch_flag, 0);
        const float speed = wave_value(0, clamp_value(left, -500, 500), 0, 2000, -1, 1);
        each_of_type<TwilightShine_171>(*this, [speed](FrameObject* shine) { set_value(shine, value_B, speed); });
    }
    if (global_values->get(scratch_flag) == 1)
        each_of_type<TwilightShine_171>(*this, [](FrameObject* shine) { set_value(shine, value_B, -15); });
    each_of_type<TwilightShine_171>(*this, [](FrameObject* shine) {
        set_value(shine, value_A, std::min(std::max(value_of(shine, value_A) + value_of(shine, value_B), 0.0), 400.0));
    });
    each_of_type<TwilightShine_171>(*this, [&](FrameObject* shine) {
        const double charge = value_of(shine, value_A);
        follow_body(shine);
        as_active(shine)->set_angle(randrange(360));
        as_active(shine)->set_scale(map_range(charge, 70, 400, 1.5f, 1.0f, true));
        set_transparency(shine, map_range(charge, 70, 400, 255, 160, true));
    });

    // A full shine flashes and pushes the darkness back.
    const SelectionList full = kept(type_instances<TwilightShine_171>(*this),
                                    [](FrameObject* shine) { return value_of(shine, value_A) >= 400; });
    if (!full.empty()) {
        each_of_type<TwilightSight_169>(*this, [](FrameObject* sight) { set_value(sight, value_A, 0); });
        for (FrameObject* shine : full)
            set_value(shine, value_A, 0);
        each_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) { set_value(dark, value_A, 0); });
        each_of_type<TwilightFlash_172>(*this, [](FrameObject* flash) { set_value(flash, value_A, 0); });
        request_sound(*this, "Flash", sound_layer);
    }
    drive_sound(*this, "Charge Flash", first_value(*this, TwilightShine_171::type_id, value_A), 500, 80, 400);

    // A flash shrinks from eight times its size and fades out over 30 ticks.
    each_of_type<TwilightFlash_172>(*this, [&](FrameObject* flash) {
        const double age = value_of(flash, value_A);
        follow_body(flash);
        set_transparency(flash, round_half_away(map_range(age, 0, 30, 0, 255, true)));
        as_active(flash)->set_scale(round_half_away(map_range(age, 0, 30, 8, 1, true)));
        set_value(flash, value_A, std::min(age + 1, 30.0));
    });
    each_of_type<TwilightExitGlow_177>(*this, follow_body);

    // The glow builds while the player stands still on a warp symbol, and falls quickly otherwise.
    global_values->set(scratch_flag, 0);
    const SelectionList standing = kept(type_instances<Quobb_52>(*this),
                                        [](FrameObject* q) { return as_active(q)->is_animation(still_on_ground); });
    if (!standing.empty()) {
        const FrameObject* quobb = standing.front();
        const bool on_symbol = any_of_type<WarpSymbol_174>(*this, [quobb](FrameObject* symbol) {
            return symbol->x >= quobb->x - 16 && symbol->x <= quobb->x + 16 && symbol->y > quobb->y &&
                   symbol->y <= quobb->y + 36;
        });
        if (on_symbol) {
            global_values->set(scratch_flag, 1);
            each_of_type<TwilightExitGlow_177>(*this, [](FrameObject* glow) {
                set_value(glow, value_A, std::min(value_of(glow, value_A) + 1, 240.0));
            });
        }
    }
    if (global_values->get(scratch_flag) == 0)
        each_of_type<TwilightExitGlow_177>(*this, [](FrameObject* glow) {
            set_value(glow, value_A, std::max(value_of(glow, value_A) - 15, 0.0));
        });
    each_of_type<TwilightExitGlow_177>(*this, [](FrameObject* glow) {
        const double charge = value_of(glow, value_A);
        set_transparency(glow, map_range(charge, 0, 240, 255, 0, true));
        auto* active = as_active(glow);
        active->set_x_scale(random_float_range(1.0f, 1.15f) * map_range(charge, 0, 240, 0.8f, 1.4f, true));
        active->set_y_scale(random_float_range(1.0f, 1.15f) * map_range(charge, 0, 240, 0.6f, 2.0f, true));
    });

    // A full glow opens the way out, once per glow.
    const SelectionList opened = kept(type_instances<TwilightExitGlow_177>(*this), [](FrameObject* glow) {
        return value_of(glow, value_A) == 240 && value_of(glow, value_B) == 0;
    });
    if (!opened.empty()) {
        call_script_hook(std::string("sprite_warpsymbol_activated"));
        for (FrameObject* glow : opened)
            set_value(glow, value_B, 1);
        each_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) { set_value(dark, value_A, 0); });
        each_of_type<TwilightSight_169>(*this, [](FrameObject* sight) { set_value(sight, value_A, 0); });
        if (leaving_group())
            return;
    }
    drive_sound(*this, "Charge Exit", first_value(*this, TwilightExitGlow_177::type_id, value_A), 400, 80, 240);

    // The aura pulses, dims as time runs short and turns its hue.
    const double shine_charge = first_value(*this, TwilightShine_171::type_id, value_A);
    each_of_type<TwilightAura_173>(*this, [&](FrameObject* aura) {
        follow_body(aura);
        set_transparency(aura, shine_charge / 3 + map_range(left, 450, 700, 255, 150, true));
        as_active(aura)->set_scale(wave_value(0, global_values->get(in_room_ticks), 0, 150, 0.9f, 1.1f) *
                                   map_range(left, 450, 700, 0.4f, 1.0f, true));
        aura->set_shader_parameter("fHue", std::fmod(aura->get_shader_parameter("fHue") + 0.005, 3.0));
    });

    // The sight ring opens while the shine charges and closes while it does not.
    const bool charging = any_of_type<TwilightShine_171>(*this, [](FrameObject* shine) {
        return value_of(shine, value_A) > 20 && value_of(shine, value_B) > 0;
    });
    const auto no_darkness = [](FrameObject* dark) { return value_of(dark, value_A) == 0; };
    if (charging && any_of_type<TwilightBlackness_170>(*this, no_darkness))
        each_of_type<TwilightSight_169>(*this, [](FrameObject* sight) {
            set_value(sight, value_A, std::max(value_of(sight, value_A) - 1.5, 0.0));
        });
    const auto draining = [](FrameObject* shine) { return value_of(shine, value_B) <= 0; };
    if (any_of_type<TwilightShine_171>(*this, draining))
        each_of_type<TwilightSight_169>(*this, [](FrameObject* sight) {
            set_value(sight, value_A, std::min(value_of(sight, value_A) + 1, 700.0));
        });
    each_of_type<TwilightSight_169>(*this, [&](FrameObject* sight) {
        follow_body(sight);
        as_active(sight)->set_scale(random_float_range(1.0f, 1.15f) *
                                    map_range(value_of(sight, value_A), 240, 700, 17, 3.84f, true));
    });

    // Once the time is up and the ring has closed, the darkness grows.
    each_of_type<TwilightBlackness_170>(*this, follow_body);
    if (any_of_type<TwilightShine_171>(*this, [](FrameObject* shine) { return value_of(shine, value_B) > 0; }))
        each_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) {
            set_value(dark, value_A, std::max(value_of(dark, value_A) - 4, 0.0));
        });
    if (any_of_type<TwilightShine_171>(*this, draining) &&
        any_of_type<TwilightSight_169>(*this, [](FrameObject* sight) { return value_of(sight, value_A) == 700; }) &&
        value_of(variables, ticks_left) < 0)
        each_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) {
            set_value(dark, value_A, std::min(value_of(dark, value_A) + 1, 700.0));
        });
    each_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) {
        set_transparency(dark, map_range(value_of(dark, value_A), 0, 700, 255, 0, true));
    });
    add_value(variables, ticks_left, -1);

    // A full darkness with no shine and no glow kills the player.
    if (any_of_type<TwilightBlackness_170>(*this, [](FrameObject* dark) { return value_of(dark, value_A) == 700; }) &&
        any_of_type<TwilightShine_171>(*this, [](FrameObject* shine) { return value_of(shine, value_A) == 0; }) &&
        any_of_type<TwilightExitGlow_177>(*this, [](FrameObject* glow) {
            return value_of(glow, value_A) == 0 && value_of(glow, value_B) == 0;
        })) {
        const double cause = first_value(*this, CommonPlayerSettings_79::type_id, value_A);
        each_of_type<CommonPlayerVariablesResettedOnDeath_69>(*this, [cause](FrameObject* common) {
            set_value(common, value_D, cause);
            set_string(common, 0, "Twilight Timeout");
        });
        activate_group(group_death);
    }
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
