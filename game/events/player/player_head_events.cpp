// The head of the player's events: the player group kept on while the player lives, the
// transformation between the character and the ball (asked for by the transform input, or by the
// music in rooms with a transform source), the facing, the draining of a held orb charge, and the
// switches that start the movement of whichever body the player has.

#include "engine/audio/media.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/value_steps.h"
#include "game/events/sound/music_pattern.h"
#include "game/events/player/player_color.h"
#include "game/events/player/player_glow.h"
#include "game/frames/frame3.h"

namespace {

using PlayerVariables = CommonPlayerVariablesResettedOnDeath_69;

SelectionList player_variables(Frame3& frame)
{
    return type_instances<PlayerVariables>(frame);
}

SelectionList variables_with(Frame3& frame, int index, double value)
{
    return kept(player_variables(frame), [&](FrameObject* o) { return value_of(o, index) == value; });
}

SelectionList charged_of(Frame3& frame)
{
    return kept(player_variables(frame), [](FrameObject* o) { return value_of(o, PlayerVariables::orb_charge) > 0; });
}

double input_value(Frame3& frame, int index)
{
    auto* input = first_instance<InputVariables_50>(frame);
    return input ? value_of(input, index) : 0.0;
}

SelectionList emitters_playing(Frame3& frame, const std::string& sound)
{
    return with_string(type_instances<SFXEmitter_153>(frame), SFXEmitter_153::sound, sound);
}

// A new body takes the player's colour and its place in the player's layer.
void place_new_body(Frame3& frame, FrameObject* body)
{
    body->set_blend_rgb(saved_player_color(frame));
    body->move_to_back();
    if (auto* reference = first_instance<PlayerLayerReference_196>(frame))
        body->move_behind(reference);
}

// Exactly one of this body and none of the other: the body's own group can move it.
template <typename Body, typename Other>
bool has_only_body(Frame3& frame)
{
    return type_instances<Body>(frame).size() == 1 && type_instances<Other>(frame).empty();
}

// Starts the group that moves the body, shows it and names it as the body in use.
void start_body(Frame3& frame, Frame3Group moving, const SelectionList& bodies, const char* name)
{
    frame.activate_group(moving);
    for (FrameObject* body : bodies)
        body->set_visible(true);
    for (FrameObject* variables : player_variables(frame))
        set_string(variables, PlayerVariables::body, name);
}

}  // namespace

void Frame3::character_player_events()
{
    if (!group_is_on(group_death))
        activate_group(group_player);
}

void Frame3::events_player()
{
    auto* room_settings = first_instance<WorldBinSettings_121>(*this);
    if (room_settings && !room_settings->read_current_string("Transform Source", "").empty())
        activate_group(group_transform_source);
    if (!run_group(group_transform_source, &Frame3::events_transform_source))
        return;

    auto* save = first_instance<Savedata_85>(*this);
    if (input_value(*this, InputVariables_50::transform_pressed) == 1 && qualifier_instances(qualifier_player).size() == 1 && save &&
        save->read_number("Powers", "Character Transform", 0) == 1)
        activate_group(group_player_transform);
    if (!run_group(group_player_transform, &Frame3::events_player_transform))
        return;

    // The facing follows the last horizontal input.
    if (const double horizontal = input_value(*this, InputVariables_50::horizontal_held); horizontal != 0)
        for (FrameObject* variables : player_variables(*this))
            set_value(variables, PlayerVariables::facing, horizontal);

    // A held orb charge runs down by 1 per tick while the player glows.
    const SelectionList charged = charged_of(*this);
    if (qualifier_instances(qualifier_player).size() == 1 && !charged.empty()) {
        for (FrameObject* variables : charged)
            add_value(variables, PlayerVariables::orb_charge, -1);
        FrameObject* player = first_qualifier_instance(qualifier_player);
        GlowSmokeEffect_55* glow = create_glow(*this, *player, 12);
        glow->set_direction(saturate_to_int(value_of(charged.front(), PlayerVariables::orb_kind)));  // the glow's look follows the orb kind
        set_value(glow, GlowSmokeEffect_55::fading_speed, 45);
        glow->set_scale(randrange(15) / 10.0 + 0.4);
        make_additive(glow);
        set_value(glow, LayeredSprite::sprite_layer, 2);
    }

    // The hold sound plays while a charge is held.
    global_values->set(GlobalValue::script_success, 1);
    const bool holding = !charged_of(*this).empty();
    if (holding && !emitters_playing(*this, "Orb Hold Loop").empty())
        global_values->set(GlobalValue::script_success, 0);
    if (holding && global_values->get(GlobalValue::script_success) == 1) {
        request_looping_sound(*this, "Orb Hold Loop", 2);
    }
    const SelectionList hold_loops = emitters_playing(*this, "Orb Hold Loop");
    if (!variables_with(*this, PlayerVariables::orb_charge, 0).empty() && !hold_loops.empty()) {
        for (FrameObject* emitter : hold_loops)
            set_value(emitter, SFXEmitter_153::stop_request, 1);
        request_sound(*this, "Orb Release", 2);
    }

    if (has_only_body<Quobb_52, Ball_53>(*this))
        start_body(*this, group_player_movement, type_instances<Quobb_52>(*this), "Quobb");
    if (!run_group(group_player_movement, &Frame3::events_player_movement))
        return;

    if (has_only_body<Ball_53, Quobb_52>(*this))
        start_body(*this, group_ball, type_instances<Ball_53>(*this), "Ball");
    if (!run_group(group_ball, &Frame3::events_ball))
        return;
    player_bodies_events();
}

// The music's pattern says at which moments the player must be the ball ("X"). The lock is set
// at the first other moment, and from then on the body follows the pattern at every change.
void Frame3::events_transform_source()
{
    auto* music = first_instance<MusicIni_19>(*this);
    const std::string music_group = music ? string_of(music, MusicIni_19::sync_source) : "";
    const SelectionList playing = with_string(type_instances<MusicEmitter_156>(*this), MusicEmitter_156::track, music_group);
    if (music && !playing.empty()) {
        auto* room_settings = first_instance<WorldBinSettings_121>(*this);
        const std::string source = room_settings ? room_settings->read_current_string("Transform Source", "") : "";
        global_strings->set(GlobalString::scratch_text, music->read_string(music_group, source, ""));
        const int channel = saturate_to_int(value_of(playing.front(), MusicEmitter_156::channel) - 1);
        global_values->set(GlobalValue::scratch_a, channel >= 0 ? media->channel_position_ms(unsigned(channel)) : 0.0);
        global_values->set(GlobalValue::scratch_b, music->read_number(music_group, "Length", 0));
        global_values->set(GlobalValue::scratch_c, 0);
    }
    const std::string moment =
        pattern_character(global_strings->get(GlobalString::scratch_text), global_values->get(GlobalValue::scratch_a),
                          global_values->get(GlobalValue::scratch_b));
    if (moment != "X")
        for (FrameObject* variables : player_variables(*this))
            set_value(variables, PlayerVariables::music_lock, 1);
    if (moment == "X")
        global_values->set(GlobalValue::scratch_c, 1);

    auto request_from_music = [this] {
        for (FrameObject* variables : variables_with(*this, PlayerVariables::music_lock, 1))
            set_value(variables, PlayerVariables::transform_by_music, 1);
        activate_group(group_player_transform);
    };
    const bool locked = !variables_with(*this, PlayerVariables::music_lock, 1).empty();
    if (global_values->get(GlobalValue::scratch_c) == 0 && type_instances<Ball_53>(*this).size() == 1 && locked)
        request_from_music();
    if (global_values->get(GlobalValue::scratch_c) == 1 && type_instances<Quobb_52>(*this).size() == 1 && locked)
        request_from_music();
    end_group(group_transform_source);
}

// Swaps the bodies: the character becomes the ball, else the ball becomes the character. The old
// body is only queued for destruction, so later events of this tick still see both.
void Frame3::events_player_transform()
{
    if (!variables_with(*this, PlayerVariables::transform_by_music, 0).empty())
        request_sound(*this, "Player Transform", 2);
    if (const SelectionList from_music = variables_with(*this, PlayerVariables::transform_by_music, 1); !from_music.empty()) {
        request_sound(*this, "Player Transform Mini", 2);
        for (FrameObject* variables : from_music)
            set_value(variables, PlayerVariables::transform_by_music, 0);
    }
    if (const SelectionList flight = emitters_playing(*this, "Orb Flight Loop"); !flight.empty()) {
        for (FrameObject* emitter : flight)
            set_value(emitter, SFXEmitter_153::stop_request, 1);
        request_sound(*this, "Orb Release", 2);
    }

    const SelectionList characters = type_instances<Quobb_52>(*this);
    if (characters.size() == 1) {
        auto* character = as_active(characters.front());
        auto* ball = create_instance<Ball_53>(*this, character->x, character->y, character->layer_index);
        set_value(ball, Ball_53::speed_x, value_of(character, Quobb_52::speed_x));
        set_value(ball, Ball_53::speed_y, value_of(character, Quobb_52::speed_y));
        set_value(ball, Ball_53::roll_speed, value_of(character, Quobb_52::speed_x) / 75);
        set_value(ball, Ball_53::roll_direction, character->get_direction());
        place_new_body(*this, ball);
        character->destroy();
        destroy_all(type_instances<QuobbAdditionalValues_123>(*this));
    } else {
        const SelectionList balls = type_instances<Ball_53>(*this);
        if (!balls.empty()) {
            FrameObject* ball = balls.front();
            auto* character = create_instance<Quobb_52>(*this, ball->x, ball->y, ball->layer_index);
            create_instance<QuobbAdditionalValues_123>(*this, 0, 0, 2);
            set_value(character, Quobb_52::speed_x, value_of(ball, Ball_53::speed_x));
            set_value(character, Quobb_52::speed_y, value_of(ball, Ball_53::speed_y));
            place_new_body(*this, character);
            destroy_all(balls);
        }
    }
    run_event_loop(FastLoop::transform_effect, 1, [this] { loop_transform_effect(); });
    if (leaving_group())
        return;
    end_group(group_player_transform);
}
