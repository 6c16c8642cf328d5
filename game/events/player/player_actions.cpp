// The character's own actions, in ticks without a running orb power: the inputs become speeds
// (walking, braking, gravity, jumps, wall jumps, climbing and the hop over a ledge), the display
// animation is chosen with its step sounds, and a held orb charge can be spent. The move itself is
// made by the next tick's move loops; the side probes read here were taken before this tick's move.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/player/player_character.h"
#include "game/frames/frame3.h"

namespace {

bool in_air(FrameObject* c)
{
    return value_of(c, Quobb_52::on_level) == 0;
}
bool standing_on_level(FrameObject* c)
{
    return value_of(c, Quobb_52::on_level) == 1;
}
bool clinging_to_wall(FrameObject* c)
{
    return value_of(c, Quobb_52::on_wall) == 1;
}
// Let go of a wall one to four ticks ago.
bool just_left_wall(FrameObject* c)
{
    return value_of(c, Quobb_52::wall_leave) > 0 && value_of(c, Quobb_52::wall_leave) < 5;
}
// In the air and not on a wall.
bool flying_free(FrameObject* c)
{
    return in_air(c) && !clinging_to_wall(c);
}

using Settings = QuobbSettings_51;
using Input = InputVariables_50;

// The direction picks both the facing and the outfit.
void face(Frame3& frame, const PlayerTick& tick, const SelectionList& all)
{
    auto* save = first_instance<Savedata_85>(frame);
    const double outfit = save ? save->read_current_number("Outfit", 0) : 0;
    for (FrameObject* character : all)
        character->set_direction(saturate_to_int(map_range(float(tick.facing()), -1, 1, 16, 0, true) + outfit));
}

// Clinging: falling in the air, or holding up while rising no faster than the climbing speed,
// with the facing side blocked, unless down is held.
void cling(const PlayerTick& tick, const SelectionList& all)
{
    auto where = [&](auto condition) { return kept(all, condition); };
    SelectionList clinging = where([](FrameObject* c) { return value_of(c, Quobb_52::speed_y) > 0 && in_air(c); });
    if (clinging.empty() && tick.input(Input::vertical_held) == -1)
        clinging = where([&](FrameObject* c) { return value_of(c, Quobb_52::speed_y) > -tick.setting(Settings::climb_speed); });
    for (FrameObject* character : clinging)
        set_value(character, Quobb_52::on_wall, 1);
    // Holding down acts on the characters that the clinging rule picked in this tick, if any.
    const SelectionList released = [&] {
        if (tick.input(Input::vertical_held) == 1)
            return clinging;
        if (tick.facing() == -1)
            return where([](FrameObject* c) { return value_of(c, Quobb_52::blocked_left) == 0; });
        if (tick.facing() == 1)
            return where([](FrameObject* c) { return value_of(c, Quobb_52::blocked_right) == 0; });
        return SelectionList{};
    }();
    for (FrameObject* character : released)
        set_value(character, Quobb_52::on_wall, 0);
}

// The horizontal input accelerates, its absence brakes; dampen lowers the top speeds.
void steer(const PlayerTick& tick, const SelectionList& all)
{
    auto where = [&](auto condition) { return kept(all, condition); };
    const double horizontal = tick.input(Input::horizontal_held), dampen = tick.input(Input::dampen_held);
    auto speed_x_of = [](FrameObject* c) { return float(value_of(c, Quobb_52::speed_x)); };
    for (FrameObject* c : where(standing_on_level)) {
        const float top = float(tick.setting(dampen == 0 ? Settings::walk_top_speed : Settings::dampened_top_speed));
        set_value(c, Quobb_52::speed_x,
                  clamp_value(speed_x_of(c) + float(horizontal * tick.setting(Settings::walk_acceleration)), -top, top));
    }
    // In the air the input accelerates toward the top speed but never brakes a faster character.
    const double air_top = tick.setting(dampen == 0 ? Settings::air_top_speed : Settings::dampened_top_speed);
    const double air_acceleration = tick.setting(Settings::air_acceleration);
    if (horizontal == -1)
        for (FrameObject* c : where([&](FrameObject* c) { return value_of(c, Quobb_52::speed_x) > -air_top && in_air(c); }))
            set_value(c, Quobb_52::speed_x, std::max(value_of(c, Quobb_52::speed_x) - air_acceleration, -air_top));
    if (horizontal == 1)
        for (FrameObject* c : where([&](FrameObject* c) { return value_of(c, Quobb_52::speed_x) < air_top && in_air(c); }))
            set_value(c, Quobb_52::speed_x, std::min(value_of(c, Quobb_52::speed_x) + air_acceleration, air_top));
    if (horizontal == 0)
        for (FrameObject* c : all) {
            const int braking = value_of(c, Quobb_52::on_level) == 1 ? Settings::walk_braking : Settings::air_braking;
            set_value(c, Quobb_52::speed_x, approach_value(speed_x_of(c), float(tick.setting(braking)), 0));
        }
}

// Gravity up to the top falling speed; a clinging character climbs while up is held.
void fall_and_climb(const PlayerTick& tick, const SelectionList& all)
{
    for (FrameObject* c : all)
        set_value(c, Quobb_52::speed_y,
                  std::min(value_of(c, Quobb_52::speed_y) + tick.setting(Settings::gravity),
                           tick.setting(Settings::fall_top_speed)));
    for (FrameObject* c : kept(all, clinging_to_wall)) {
        if (tick.input(Input::vertical_held) == -1)
            set_value(c, Quobb_52::speed_y, -tick.setting(Settings::climb_speed));
        if (tick.input(Input::vertical_held) == 0)
            set_value(c, Quobb_52::speed_y, 0);
    }

    // The wall-leave counter: 8 while clinging, then down to 0.
    for (FrameObject* c : all)
        set_value(c, Quobb_52::wall_leave, std::max(value_of(c, Quobb_52::wall_leave) - 1, 0.0));
    for (FrameObject* c : kept(all, clinging_to_wall))
        set_value(c, Quobb_52::wall_leave, 8);

    // The hop over a ledge, toward the facing: 160 - 20 x the direction for outfit 0.
    const float hop = float(tick.setting(Settings::ledge_hop_speed_x));
    if (tick.input(Input::vertical_held) == -1)
        for (FrameObject* c : kept(all, just_left_wall)) {
            set_value(c, Quobb_52::speed_x, map_range(float(c->get_direction()), 0, 16, hop, -hop, false));
            set_value(c, Quobb_52::speed_y, -tick.setting(Settings::ledge_hop_speed_y));
        }
}

// The jump from the level, the jump up a wall and the jump off it, each with its sound.
void jump(Frame3& frame, const PlayerTick& tick, const SelectionList& all)
{
    auto where = [&](auto condition) { return kept(all, condition); };
    const double horizontal = tick.input(Input::horizontal_held);
    if (tick.input(Input::jump_pressed) == 1)
        if (const SelectionList jumping = where(standing_on_level); !jumping.empty()) {
            for (FrameObject* c : jumping)
                set_value(c, Quobb_52::speed_y, -tick.setting(Settings::jump_speed));
            request_sound(frame, "Player Jump", 2);
        }
    if (tick.input(Input::jump_key_pressed) == 1)
        if (const SelectionList jumping =
                where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, Quobb_52::blocked_above) == 0; });
            !jumping.empty()) {
            for (FrameObject* c : jumping) {
                set_value(c, Quobb_52::speed_y, -tick.setting(Settings::wall_jump_speed_y));
                set_value(c, Quobb_52::on_wall, 0);
            }
            request_sound(frame, "Player Wall Jump", 2);
        }
    if (tick.input(Input::jump_held) == 1 && horizontal != 0)
        if (const SelectionList jumping = where([](FrameObject* c) {
                return flying_free(c) && value_of(c, Quobb_52::wall_leave) > 0 &&
                       value_of(c, Quobb_52::blocked_above) == 0;
            });
            !jumping.empty()) {
            for (FrameObject* c : jumping) {
                set_value(c, Quobb_52::speed_y, -tick.setting(Settings::wall_jump_speed_y));
                // map_range of -1..1 onto the sideways speed of a wall jump, either way
                set_value(c, Quobb_52::speed_x, horizontal * tick.setting(Settings::wall_jump_speed_x));
                set_value(c, Quobb_52::wall_leave, 0);
            }
            request_sound(frame, "Player Wall Jump", 2);
        }
}

}  // namespace

void Frame3::events_player_actions()
{
    player_walking_events();
    player_animation_events();
    player_orb_power_events();
    end_group(group_player_actions);
}

void Frame3::player_walking_events()
{
    const PlayerTick tick(*this);
    const SelectionList all = tick.characters();
    face(*this, tick, all);
    for (FrameObject* character : all)
        set_value(character, Quobb_52::on_level, value_of(character, Quobb_52::blocked_below) == 1 ? 1 : 0);
    cling(tick, all);
    steer(tick, all);
    fall_and_climb(tick, all);
    jump(*this, tick, all);
}

// The display animation from the character's state, and the step sounds in time with the count
// of ticks of room play (the global `ticks_in_room`).
void Frame3::player_animation_events()
{
    const PlayerTick tick(*this);
    const SelectionList all = tick.characters();
    auto where = [&](auto condition) { return kept(all, condition); };
    auto show = [](const SelectionList& list, int animation) {
        for (FrameObject* c : list)
            as_active(c)->set_animation(animation);
    };
    auto grounded = [](FrameObject* c) { return standing_on_level(c) && !clinging_to_wall(c); };
    auto standing = [&](FrameObject* c) { return grounded(c) && value_of(c, Quobb_52::speed_x) == 0; };
    auto every = [this](double ticks) { return std::fmod(global_values->get(GlobalValue::ticks_in_room), ticks) == 0; };
    auto play_while_showing = [&](int animation, bool now, const char* sound) {
        if (now && !where([&](FrameObject* c) { return as_active(c)->is_animation(animation); }).empty())
            request_sound(*this, sound, 2);
    };

    global_values->set(GlobalValue::script_success, 1);
    const SelectionList dancing = where(standing);
    const SelectionList areas = type_instances<DancyArea_146>(*this);
    const bool in_dancing_area =
        std::any_of(areas.begin(), areas.end(), [](FrameObject* area) { return value_of(area, DancyArea_146::player_inside) == 1; });
    if (!dancing.empty() && in_dancing_area) {
        show(dancing, 17);
        global_values->set(GlobalValue::script_success, 0);
    }
    if (global_values->get(GlobalValue::script_success) == 1)
        show(where(standing), 11);

    // Walking and running test the speed of the first grounded character only.
    const SelectionList on_ground = where(grounded);
    const double ground_speed = on_ground.empty() ? 0 : std::fabs(value_of(on_ground.front(), Quobb_52::speed_x));
    if (!on_ground.empty() && ground_speed >= 1 && tick.setting(QuobbSettings_51::dampened_top_speed) >= ground_speed)
        show(on_ground, 1);
    play_while_showing(1, every(9), "Player Walk");
    if (!on_ground.empty() && tick.setting(QuobbSettings_51::dampened_top_speed) < ground_speed)
        show(on_ground, 2);
    play_while_showing(2, every(8), "Player Run");

    show(where([](FrameObject* c) { return flying_free(c) && value_of(c, Quobb_52::speed_y) < 0; }), 7);
    show(where([](FrameObject* c) { return flying_free(c) && value_of(c, Quobb_52::speed_y) >= 0; }), 8);
    show(where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, Quobb_52::speed_y) == 0; }), 16);
    show(where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, Quobb_52::speed_y) != 0; }), 9);
    play_while_showing(9, every(9) || every(13), "Player Climb");
}
