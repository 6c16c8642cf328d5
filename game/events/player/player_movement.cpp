// The character's movement, once per tick while the player is the character: the display
// animation is saved and the collision masks shown, a character stuck in the level is freed by
// the respawn search, the four sides are probed, the speeds become whole-pixel steps that the
// move loops carry out one pixel at a time, the dancing areas and the dangers are tested, the
// display animation comes back, and the tick goes on with the player's actions or an orb power.
#include <algorithm>

#include "engine/objects/maths.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/player/player_character.h"
#include "game/events/player/respawn_search.h"
#include "game/frames/frame3.h"

namespace {

// The level mask while no power runs, and while one does.
constexpr int level_mask = 12, power_level_mask = 18;
constexpr int side_probe_mask = 13, danger_mask = 14;

// The step of one pass of a move loop: the sign of the move still to make.
double step_sign(double move)
{
    return move < 0 ? -1 : move > 0 ? 1 : 0;
}

// A move loop makes as many passes as the first character has whole pixels to move.
int move_count(const SelectionList& characters, int value)
{
    return characters.empty() ? 0 : saturate_to_int(absolute_value(value_of(characters.front(), value)));
}

Active* character_of(FrameObject* object)
{
    return as_active(object);
}

int companion_mask(Frame3& frame)
{
    auto* companion = first_instance<QuobbAdditionalValues_123>(frame);
    return companion ? saturate_to_int(value_of(companion, QuobbAdditionalValues_123::body_animation)) : 0;
}

// Moves every character and records in the value whether it then overlaps the level.
void probe(const SelectionList& characters, int dx, int dy, int value)
{
    for (FrameObject* character : characters)
        character->set_position(character->x + dx, character->y + dy);
    for (FrameObject* character : characters)
        if (character->overlaps_background())
            set_value(character, value, 1);
}

// The display animation is kept while the character wears its level mask: the power's mask
// while a power runs.
void wear_level_mask(Frame3& frame, const SelectionList& characters)
{
    for (FrameObject* character : characters) {
        set_value(character, Quobb_52::saved_animation, character_of(character)->get_animation());
        set_value(character, Quobb_52::saved_frame, character_of(character)->current_frame_index());
    }
    const SelectionList companions = type_instances<QuobbAdditionalValues_123>(frame);
    auto any_character = [&](auto condition) { return std::any_of(characters.begin(), characters.end(), condition); };
    if (any_character([](FrameObject* c) { return value_of(c, Quobb_52::power_timer) == 0; }))
        for (FrameObject* companion : companions)
            set_value(companion, QuobbAdditionalValues_123::body_animation, level_mask);
    if (any_character([](FrameObject* c) { return value_of(c, Quobb_52::power_timer) > 0; }))
        for (FrameObject* companion : companions)
            set_value(companion, QuobbAdditionalValues_123::body_animation, power_level_mask);
    for (FrameObject* character : characters)
        character_of(character)->set_animation(companion_mask(frame));
}

// The side probes use their own mask, the probes above and below the level mask; the character
// ends where it started.
void probe_sides(Frame3& frame, const SelectionList& characters)
{
    for (FrameObject* character : characters)
        for (int blocked : {Quobb_52::blocked_left, Quobb_52::blocked_right, Quobb_52::blocked_above, Quobb_52::blocked_below})
            set_value(character, blocked, 0);
    for (FrameObject* character : characters) {
        character->set_x(character->x - 1);
        character_of(character)->set_animation(side_probe_mask);
    }
    probe(characters, 0, 0, Quobb_52::blocked_left);
    probe(characters, 2, 0, Quobb_52::blocked_right);
    for (FrameObject* character : characters) {
        character->set_position(character->x - 1, character->y - 1);
        character_of(character)->set_animation(companion_mask(frame));
    }
    probe(characters, 0, 0, Quobb_52::blocked_above);
    probe(characters, 0, 2, Quobb_52::blocked_below);
    for (FrameObject* character : characters)
        character->set_y(character->y - 1);
}

// The speeds, hundredths of a pixel per tick, are added to the pixels still to move; the move
// loops step by their sign.
void speeds_to_moves(const SelectionList& characters)
{
    for (FrameObject* character : characters) {
        character->values->add(Quobb_52::move_x, value_of(character, Quobb_52::speed_x) / 100);
        character->values->add(Quobb_52::move_y, value_of(character, Quobb_52::speed_y) / 100);
        set_value(character, Quobb_52::step_x, step_sign(value_of(character, Quobb_52::move_x)));
        set_value(character, Quobb_52::step_y, step_sign(value_of(character, Quobb_52::move_y)));
    }
}

// The display animation and frame the character had before its masks.
void restore_display(const SelectionList& characters)
{
    for (FrameObject* character : characters) {
        Active* active = character_of(character);
        active->set_animation(saturate_to_int(value_of(character, Quobb_52::saved_animation)));
        active->force_frame(saturate_to_int(value_of(character, Quobb_52::saved_frame)));
        active->restore_frame();
    }
}

}  // namespace

void Frame3::events_player_movement()
{
    const SelectionList characters = type_instances<Quobb_52>(*this);
    wear_level_mask(*this, characters);
    if (std::any_of(characters.begin(), characters.end(), [](FrameObject* c) { return c->overlaps_background(); }))
        activate_group(group_player_respawn_search);
    if (!run_group(group_player_respawn_search, &Frame3::events_player_respawn_search))
        return;
    probe_sides(*this, characters);
    speeds_to_moves(characters);

    activate_group(group_player_y_move);
    run_event_loop(FastLoop::player_y_move, move_count(characters, Quobb_52::move_y), [this] { loop_player_y_move(); });
    if (leaving_group())
        return;
    activate_group(group_player_x_move);
    run_event_loop(FastLoop::player_x_move, move_count(type_instances<Quobb_52>(*this), Quobb_52::move_x),
                   [this] { loop_player_x_move(); });
    if (leaving_group())
        return;
    if (!run_group(group_player_y_move, &Frame3::events_player_y_move))
        return;
    if (!run_group(group_player_x_move, &Frame3::events_player_x_move))
        return;

    run_event_loop(FastLoop::for_every_frame_with_player_collision_mask, 1,
                   [this] { loop_for_every_frame_with_player_collision_mask(); });
    if (leaving_group())
        return;

    // The danger test uses its own mask at frame 0, never the display frames.
    const SelectionList now = type_instances<Quobb_52>(*this);
    for (FrameObject* character : now) {
        character_of(character)->set_animation(danger_mask);
        character_of(character)->force_frame(0);
    }
    SelectionList touching, dangers;
    if (collect_overlapping(now, qualifier_instances(qualifier_danger), touching, dangers)) {
        run_event_foreach(loop_quobb_death_check, dangers);
        if (leaving_group())
            return;
    }
    restore_display(type_instances<Quobb_52>(*this));

    // The power timer is tested after the actions, so in the tick a power starts both run.
    auto timer_of_any = [this](auto condition) {
        const SelectionList all = type_instances<Quobb_52>(*this);
        return std::any_of(all.begin(), all.end(), [&](FrameObject* c) { return condition(value_of(c, Quobb_52::power_timer)); });
    };
    if (timer_of_any([](double timer) { return timer == 0; }))
        activate_group(group_player_actions);
    if (!run_group(group_player_actions, &Frame3::events_player_actions))
        return;
    if (timer_of_any([](double timer) { return timer > 0; }))
        activate_group(group_orb_flight);
    if (!run_group(group_orb_flight, &Frame3::events_orb_flight))
        return;
    end_group(group_player_movement);
}

// Finds a free place around the stuck character; the search stays on while none is found.
void Frame3::events_player_respawn_search()
{
    search_free_place_around(*this, first_instance<Quobb_52>(*this));
}

// Only the fraction of a move is carried into the next tick; a blocked loop has switched its
// group off and set the move to 0 already.
void Frame3::events_player_y_move()
{
    for (FrameObject* character : type_instances<Quobb_52>(*this))
        character->values->subtract(Quobb_52::move_y, double(saturate_to_int(value_of(character, Quobb_52::move_y))));
    end_group(group_player_y_move);
}

void Frame3::events_player_x_move()
{
    for (FrameObject* character : type_instances<Quobb_52>(*this))
        character->values->subtract(Quobb_52::move_x, double(saturate_to_int(value_of(character, Quobb_52::move_x))));
    end_group(group_player_x_move);
}
