// Orbs turn and breathe, are taken by the player and grow back; water surfaces splash when the
// player enters them and while the player runs through them at full speed.
//
// An orb's direction is its kind plus 1. Value I of the first FrameVariables_57 is the big-splash
// latch: 1 when the next entry into a surface may splash big. Global value 2 is 1 in a tick with no
// player at a surface.
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/room_object_types.h"
#include "game/events/event_list/value_steps.h"
#include "game/frames/frame3.h"

namespace {

SelectionList orbs_where(Frame& frame, bool (*keep)(double counter))
{
    return kept(type_instances<Orb_70>(frame),
                [keep](FrameObject* orb) { return keep(value_of(orb, Orb_70::presence)); });
}

// The player objects at a water surface and the surface pieces they touch: surface pieces
// (directions 2 and 3) showing the plain water animation that a player overlaps, and of those
// players the ones above the first piece's top plus 16.
struct SurfaceContact {
    SelectionList water;
    SelectionList players;
    bool found() const { return !players.empty(); }
};

SelectionList surface_pieces(Frame& frame)
{
    return kept(type_instances<WaterObjects_73>(frame), [](FrameObject* water) {
        return water->direction_in_mask(12) && as_active(water)->is_animation(12);
    });
}

SurfaceContact surface_contact(Frame& frame, const SelectionList& candidates)
{
    SurfaceContact contact;
    if (!collect_overlapping(surface_pieces(frame), candidates, contact.water, contact.players))
        return {};
    const int level = contact.water.front()->y + 16;
    contact.players = kept(contact.players, [level](FrameObject* player) { return player->y < level; });
    return contact;
}

// A splash at the player, its foot on the water level, in one of its two looks.
Active* make_splash(Frame& frame, const FrameObject* player, int water_level)
{
    auto* splash = create_room_object<OneshotEffect_74>(frame, player->x, player->y, player->layer_index);
    splash->set_y(water_level);
    splash->set_direction(pick_random({0, 1}));
    splash->set_animation(12);
    splash->set_shader(&additive_shader);
    splash->force_speed(50 + randrange(51));
    splash->set_angle(randrange(21) - 10);
    return splash;
}

}  // namespace

void Frame3::events_orbs()
{
    for (FrameObject* orb : type_instances<Orb_70>(*this))
        as_active(orb)->set_angle(as_active(orb)->get_angle() + 0.1);
    // A grown orb's size wanders a little, bouncing back inside 0.7 to 1.2.
    for (FrameObject* orb : orbs_where(*this, [](double counter) { return counter == -150; })) {
        Active* active = as_active(orb);
        active->set_scale(mirror_into_range(static_cast<float>(active->x_scale + (randrange(5) - 2) / 100.0), 0.7f, 1.2f));
    }
    const SelectionList grabbable = orbs_where(*this, [](double counter) { return counter <= -45; });
    if (!grabbable.empty()) {
        run_event_foreach(loop_grab_orb, grabbable);
        if (leaving_group())
            return;
    }
    // Invisible while the counter is at 0 or above, then growing to full size at -150.
    for (FrameObject* orb : orbs_where(*this, [](double counter) { return counter > -150; })) {
        add_value(orb, Orb_70::presence, -1);
        as_active(orb)->set_scale(map_range(static_cast<float>(value_of(orb, Orb_70::presence)), 0, -150, 0, 1, true));
    }
    end_group(group_orbs);
}

void Frame3::events_water()
{
    global_values->set(GlobalValue::script_success, 1);
    const SelectionList players = qualifier_instances(qualifier_player);
    if (!group_is_on(group_death) && surface_contact(*this, players).found())
        global_values->set(GlobalValue::script_success, 0);
    FrameObject* latch = first_instance<FrameVariables_57>(*this);
    if (global_values->get(GlobalValue::script_success) == 0 && latch && value_of(latch, FrameVariables_57::big_splash_armed) == 1) {
        if (SurfaceContact contact = surface_contact(*this, players); contact.found()) {
            set_value(latch, FrameVariables_57::big_splash_armed, 0);
            Active* splash = make_splash(*this, contact.players.front(), contact.water.front()->y);
            splash->set_x_scale(1.3);
            splash->set_y_scale(1.3);
            request_sound(*this, "Water Splash Big", 2);
        }
    }
    if (global_values->get(GlobalValue::script_success) == 1 && latch)
        set_value(latch, FrameVariables_57::big_splash_armed, 1);

    // Running at full speed through a surface: a small splash every 6 ticks, a sound every 10.
    // Each of the two events picks its own surface piece at random.
    auto running_through = [this]() -> FrameObject* {
        SelectionList quobbs = type_instances<Quobb_52>(*this);
        auto* settings = first_instance<QuobbSettings_51>(*this);
        if (group_is_on(group_death) || quobbs.size() != 1 || !settings ||
            std::fabs(value_of(quobbs.front(), Quobb_52::speed_x)) < value_of(settings, QuobbSettings_51::walk_top_speed))
            return nullptr;
        SelectionList water, touching;
        if (!collect_overlapping(surface_pieces(*this), quobbs, water, touching))
            return nullptr;
        pick_random_instance(water);
        return quobbs.front()->y < water.front()->y + 16 ? water.front() : nullptr;
    };
    const double tick = global_values->get(GlobalValue::ticks_in_room);
    if (FrameObject* piece = running_through(); piece && std::fmod(tick, 6) == 0) {
        FrameObject* player = qualifier_instances(qualifier_player).front();
        make_splash(*this, player, piece->y)->set_x_scale(0.5 + randrange(100) / 100.0);
    }
    if (running_through() && std::fmod(tick, 10) == 0)
        request_sound(*this, "Water Splash", 2);
    end_group(group_water);
}
