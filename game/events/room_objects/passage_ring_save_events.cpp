// Marked secret passages sparkle around the player who stands in them; bouncy rings spin and
// fling the player away from their centre; save points breathe, notice the player in their area
// and save the game when the player presses Select there.
#include <algorithm>
#include <cmath>

#include "engine/data/ini_object.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/globals.h"
#include "game/events/player/respawn_place.h"
#include "game/events/script_functions/user_files.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"

namespace {

// Keeps the objects whose value at the index equals the wanted one exactly. The flags and
// cooldowns compared here are set to whole numbers, and the cooldown is clamped to 0.0, so no
// tolerance is needed.
SelectionList where_value_is(const SelectionList& list, int index, double wanted)
{
    return kept(list, [index, wanted](FrameObject* object) { return value_of(object, index) == wanted; });
}

Active* additive_glow(Frame& frame, int x, int y, int layer, int animation)
{
    auto* glow = create_instance<GlowSmokeEffect_55>(frame, x, y, layer);
    glow->set_animation(animation);
    glow->set_shader(&additive_shader);
    return glow;
}

}  // namespace

void Frame3::events_secret_passages()
{
    SelectionList players = qualifier_instances(qualifier_player);
    // With no player, or with more than one, there is no sparkle, but the group still ends below.
    if (players.size() == 1) {
        const FrameObject* player = players.front();
        // The test is on positions, not on overlap, and both ends count: a modifier at x 100
        // matches a player from x 84 to 116, and likewise in y.
        const bool in_passage = !kept(with_string(type_instances<TileModifier_101>(*this), TileModifier_101::mode,
                                                  "Marked Secret Passage"),
                                      [player](FrameObject* modifier) {
                                          return modifier->x >= player->x - 16 && modifier->x <= player->x + 16 &&
                                                 modifier->y >= player->y - 16 && modifier->y <= player->y + 16;
                                      })
                                     .empty();
        if (in_passage) {
            Active* sparkle = additive_glow(*this, player->x, player->y, player->layer_index, 13);
            sparkle->set_direction(3);
            set_value(sparkle, GlowSmokeEffect_55::fading_speed, 45);
            // A new sparkle is made in each tick spent in the passage, its scale picked from 0.4
            // to 1.8 in steps of 0.1.
            sparkle->set_scale(randrange(15) / 10.0 + 0.4);
            set_value(sparkle, GlowSmokeEffect_55::sprite_layer, 2);
        }
    }
    end_group(group_secret_passages);
}

void Frame3::events_bouncy_rings()
{
    const SelectionList& rings = type_instances<BouncyRing_118>(*this);
    // Turning comes before the spin decays, so a ring set to 45 by a bounce turns the full 45
    // degrees in its next tick and 44.7 in the one after.
    for (FrameObject* ring : rings)
        as_active(ring)->set_angle(as_active(ring)->get_angle() + value_of(ring, BouncyRing_118::spin));
    // The spin loses 0.3 a tick down to the idle 15: after a bounce that takes about 100 ticks,
    // (45 - 15) / 0.3. A ring with a smaller spin is raised to 15 at once.
    for (FrameObject* ring : rings)
        set_value(ring, BouncyRing_118::spin, std::max(value_of(ring, BouncyRing_118::spin) - 0.3, 15.0));
    // Counted down before the overlap test, so a ring set to 5 by a bounce reaches 0, and can
    // fling again, in the fifth tick after it. Without the pause a player still overlapping the
    // ring would be flung in every tick.
    for (FrameObject* ring : rings)
        set_value(ring, BouncyRing_118::cooldown, std::max(value_of(ring, BouncyRing_118::cooldown) - 1, 0.0));

    SelectionList bounced_players, bouncing_rings;
    if (collect_overlapping(qualifier_instances(qualifier_player), where_value_is(rings, BouncyRing_118::cooldown, 0),
                            bounced_players, bouncing_rings)) {
        // When several rings are touched at once, the first one alone gives the push, the centre
        // and the flash for all players; every touched ring still spins up and starts its
        // cooldown.
        FrameObject* ring = bouncing_rings.front();
        const double speed = value_of(ring, BouncyRing_118::push);
        // Away from the ring's centre. The angle is counter-clockwise with y up; the speeds of the
        // player's bodies are x right, y down (gravity adds to the vertical one), hence its sign.
        for (FrameObject* player : bounced_players) {
            // A player 10 above the centre gives atan2(10, 0), which is 90 degrees, so the
            // vertical speed becomes -speed: straight up.
            const double angle = atan2_degrees(ring->y - player->y, player->x - ring->x);
            // Both speeds are replaced, not added to, so the fling is equally strong however fast
            // the player came in.
            set_value(player, PlayerBody::speed_x, speed * cos_degrees(angle));
            set_value(player, PlayerBody::speed_y, -(speed * sin_degrees(angle)));
        }
        for (FrameObject* bounced : bouncing_rings) {
            set_value(bounced, BouncyRing_118::spin, 45);
            set_value(bounced, BouncyRing_118::cooldown, 5);
        }
        Active* flash = additive_glow(*this, ring->x, ring->y, ring->layer_index, 18);
        flash->set_scale(2);
        set_value(flash, GlowSmokeEffect_55::fading_speed, 5);
        set_value(flash, GlowSmokeEffect_55::transparency, -100);
        set_value(flash, GlowSmokeEffect_55::sprite_layer, 2);
        request_sound(*this, "Bouncy Ring", 0);
    }
    end_group(group_bouncy_rings);
}

void Frame3::events_save_points()
{
    const SelectionList& save_points = type_instances<SavePoint_120>(*this);
    const auto tick = static_cast<float>(global_values->get(GlobalValue::ticks_in_room));
    for (FrameObject* used : where_value_is(save_points, SavePoint_120::ready, 0))
        as_active(used)->set_y_scale(wave_value(0, tick, 0, 150, 0.2f, 0.3f));
    for (FrameObject* usable : where_value_is(save_points, SavePoint_120::ready, 1))
        as_active(usable)->set_y_scale(wave_value(0, tick, 0, 100, 0.8f, 1.1f));
    // Cleared on all save points, as the loop below only ever sets the flag; otherwise a save
    // point would stay occupied after the player had left.
    for (FrameObject* save_point : save_points)
        set_value(save_point, SavePoint_120::player_inside, 0);
    // Only save points still ready are checked, so a used one keeps player_inside at 0 and cannot
    // save again.
    if (const SelectionList usable = where_value_is(save_points, SavePoint_120::ready, 1); !usable.empty()) {
        run_event_foreach(loop_check_save_point_area, usable);
        if (leaving_group())
            return;
    }

    const auto* input = first_instance<InputVariables_50>(*this);
    const bool select_pressed = input && value_of(input, InputVariables_50::select_pressed) == 1;
    // Collected after the loop, which has just written the flags. The list stays as it is when
    // save_at clears ready.
    const SelectionList occupied =
        where_value_is(type_instances<SavePoint_120>(*this), SavePoint_120::player_inside, 1);
    // In the tutorial a confirmation is shown as well; the save itself, below, does not depend on
    // it.
    if (!occupied.empty() && select_pressed && global_strings->get(GlobalString::tutorial) == "Enabled") {
        const FrameObject* first = occupied.front();
        auto* confirmation = create_instance<NonTimeEffect_190>(*this, first->x, first->y + 16, first->layer_index);
        confirmation->set_layer(7);
        confirmation->move_to_front();
        confirmation->set_animation(13);
        set_value(confirmation, NonTimeEffect_190::fade_step, 1);
        set_value(confirmation, NonTimeEffect_190::marks_save_point, 1);
    }
    // save_at takes the front of the list, so it must not be called with an empty one.
    if (!occupied.empty() && select_pressed)
        save_at(occupied);
    end_group(group_save_points);
}

// Saves the game at the first of the save points, which all become used.
void Frame3::save_at(const SelectionList& save_points)
{
    for (FrameObject* save_point : save_points)
        set_value(save_point, SavePoint_120::ready, 0);
    const FrameObject* first = save_points.front();
    // This changes the save data in memory and so must come before save_file, or the file would
    // hold the previous respawn place.
    write_respawn_place(*this, value_of(first, SavePoint_120::column), value_of(first, SavePoint_120::row));
    if (auto* data = first_instance<Savedata_85>(*this))
        if (auto path = save_folder_file(global_strings->get(GlobalString::save_folder),
                                         global_strings->get(GlobalString::save_name)))
            data->save_file(*path, true);
    Active* glow = additive_glow(*this, first->x, first->y - 12, first->layer_index, 14);
    set_value(glow, GlowSmokeEffect_55::sprite_layer, 2);
    set_value(glow, GlowSmokeEffect_55::fading_speed, 4);
    glow->set_x_scale(2);
    glow->set_y_scale(2.5);
    request_sound(*this, "Save", 0);
}
