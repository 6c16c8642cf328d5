// The character's own actions, in ticks without a running orb power: the inputs become speeds
// (walking, braking, gravity, jumps, wall jumps, climbing and the hop over a ledge), the display
// animation is chosen with its step sounds, and a held orb charge can be spent. The move itself is
// made by the next tick's move loops; the side probes read here were taken before this tick's move.
#include <algorithm>
#include <cmath>

#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/player/player_character.h"
#include "game/frames/frame3.h"

namespace {

bool in_air(FrameObject* c)
{
    return value_of(c, on_level) == 0;
}
bool standing_on_level(FrameObject* c)
{
    return value_of(c, on_level) == 1;
}
bool clinging_to_wall(FrameObject* c)
{
    return value_of(c, on_wall) == 1;
}
// Let go of a wall one to four ticks ago.
bool just_left_wall(FrameObject* c)
{
    return value_of(c, wall_leave) > 0 && value_of(c, wall_leave) < 5;
}
// In the air and not on a wall.
bool flying_free(FrameObject* c)
{
    return in_air(c) && !clinging_to_wall(c);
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
    auto where = [&](auto condition) { return kept(all, condition); };

    // The direction picks both the facing and the outfit.
    auto* save = first_instance<Savedata_85>(*this);
    const double outfit = save ? save->read_current_number("Outfit", 0) : 0;
    for (FrameObject* character : all)
        character->set_direction(
            saturate_to_int(map_range(float(tick.facing()), -1, 1, 16, 0, true) + outfit));

    for (FrameObject* character : all)
        set_value(character, on_level, value_of(character, blocked_below) == 1 ? 1 : 0);

    // Clinging: falling in the air, or holding up while rising no faster than the climbing speed,
    // with the facing side blocked, unless down is held.
    SelectionList clinging = where([](FrameObject* c) { return value_of(c, speed_y) > 0 && in_air(c); });
    if (clinging.empty() && tick.input(2) == -1)
        clinging = where([&](FrameObject* c) { return value_of(c, speed_y) > -tick.setting(11); });
    for (FrameObject* character : clinging)
        set_value(character, on_wall, 1);
    // Holding down acts on the characters that the clinging rule picked in this tick, if any.
    SelectionList released;
    if (tick.input(2) == 1) {
        released = clinging;
    } else {
        if (tick.facing() == -1)
            released = where([](FrameObject* c) { return value_of(c, blocked_left) == 0; });
        if (released.empty() && tick.facing() == 1)
            released = where([](FrameObject* c) { return value_of(c, blocked_right) == 0; });
    }
    for (FrameObject* character : released)
        set_value(character, on_wall, 0);

    const double horizontal = tick.input(0), dampen = tick.input(4);
    auto speed_x_of = [](FrameObject* c) { return float(value_of(c, speed_x)); };
    for (FrameObject* c : where(standing_on_level)) {
        const float top = float(tick.setting(dampen == 0 ? 0 : 14));
        set_value(c, speed_x, clamp_value(speed_x_of(c) + float(horizontal * tick.setting(1)), -top, top));
    }
    // In the air the input accelerates toward the top speed but never brakes a faster character.
    const double air_top = tick.setting(dampen == 0 ? 3 : 14);
    if (horizontal == -1)
        for (FrameObject* c : where([&](FrameObject* c) { return value_of(c, speed_x) > -air_top && in_air(c); }))
            set_value(c, speed_x, std::max(value_of(c, speed_x) - tick.setting(4), -air_top));
    if (horizontal == 1)
        for (FrameObject* c : where([&](FrameObject* c) { return value_of(c, speed_x) < air_top && in_air(c); }))
            set_value(c, speed_x, std::min(value_of(c, speed_x) + tick.setting(4), air_top));
    if (horizontal == 0)
        for (FrameObject* c : all) {
            const double braking = tick.setting(value_of(c, on_level) == 1 ? 2 : 5);
            set_value(c, speed_x, approach_value(speed_x_of(c), float(braking), 0));
        }

    for (FrameObject* c : all)
        set_value(c, speed_y, std::min(value_of(c, speed_y) + tick.setting(7), tick.setting(6)));
    for (FrameObject* c : where(clinging_to_wall)) {
        if (tick.input(2) == -1)
            set_value(c, speed_y, -tick.setting(11));
        if (tick.input(2) == 0)
            set_value(c, speed_y, 0);
    }

    // The wall-leave counter: 8 while clinging, then down to 0.
    for (FrameObject* c : all)
        set_value(c, wall_leave, std::max(value_of(c, wall_leave) - 1, 0.0));
    for (FrameObject* c : where(clinging_to_wall))
        set_value(c, wall_leave, 8);

    // The hop over a ledge, toward the facing: 160 - 20 x the direction for outfit 0.
    const float hop = float(tick.setting(12));
    if (tick.input(2) == -1)
        for (FrameObject* c : where(just_left_wall)) {
            set_value(c, speed_x, map_range(float(c->get_direction()), 0, 16, hop, -hop, false));
            set_value(c, speed_y, -tick.setting(13));
        }

    if (tick.input(7) == 1)
        if (const SelectionList jumping = where(standing_on_level); !jumping.empty()) {
            for (FrameObject* c : jumping)
                set_value(c, speed_y, -tick.setting(8));
            request_sound(*this, "Player Jump", 2);
        }
    if (tick.input(17) == 1)
        if (const SelectionList jumping =
                where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, blocked_above) == 0; });
            !jumping.empty()) {
            for (FrameObject* c : jumping) {
                set_value(c, speed_y, -tick.setting(10));
                set_value(c, on_wall, 0);
            }
            request_sound(*this, "Player Wall Jump", 2);
        }
    if (tick.input(6) == 1 && horizontal != 0)
        if (const SelectionList jumping = where([](FrameObject* c) {
                return flying_free(c) && value_of(c, wall_leave) > 0 && value_of(c, blocked_above) == 0;
            });
            !jumping.empty()) {
            for (FrameObject* c : jumping) {
                set_value(c, speed_y, -tick.setting(10));
                set_value(c, speed_x, horizontal * tick.setting(9));  // map_range of -1..1 onto -S9..S9
                set_value(c, wall_leave, 0);
            }
            request_sound(*this, "Player Wall Jump", 2);
        }
}

// The display animation from the character's state, and the step sounds in time with the count
// of ticks of room play (global value 3).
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
    auto standing = [&](FrameObject* c) { return grounded(c) && value_of(c, speed_x) == 0; };
    auto every = [this](double ticks) { return std::fmod(global_values->get(3), ticks) == 0; };
    auto play_while_showing = [&](int animation, bool now, const char* sound) {
        if (now && !where([&](FrameObject* c) { return as_active(c)->is_animation(animation); }).empty())
            request_sound(*this, sound, 2);
    };

    global_values->set(2, 1);
    const SelectionList dancing = where(standing);
    const SelectionList areas = type_instances<DancyArea_146>(*this);
    const bool in_dancing_area =
        std::any_of(areas.begin(), areas.end(), [](FrameObject* area) { return value_of(area, 0) == 1; });
    if (!dancing.empty() && in_dancing_area) {
        show(dancing, 17);
        global_values->set(2, 0);
    }
    if (global_values->get(2) == 1)
        show(where(standing), 11);

    // Walking and running test the speed of the first grounded character only.
    const SelectionList on_ground = where(grounded);
    const double ground_speed = on_ground.empty() ? 0 : std::fabs(value_of(on_ground.front(), speed_x));
    if (!on_ground.empty() && ground_speed >= 1 && tick.setting(14) >= ground_speed)
        show(on_ground, 1);
    play_while_showing(1, every(9), "Player Walk");
    if (!on_ground.empty() && tick.setting(14) < ground_speed)
        show(on_ground, 2);
    play_while_showing(2, every(8), "Player Run");

    show(where([](FrameObject* c) { return flying_free(c) && value_of(c, speed_y) < 0; }), 7);
    show(where([](FrameObject* c) { return flying_free(c) && value_of(c, speed_y) >= 0; }), 8);
    show(where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, speed_y) == 0; }), 16);
    show(where([](FrameObject* c) { return clinging_to_wall(c) && value_of(c, speed_y) != 0; }), 9);
    play_while_showing(9, every(9) || every(13), "Player Climb");
}
