// The end of the player group, and the character events between it and the death group: both
// bodies shown in their first display animation during a transform, the trail and removal of
// robot killer bullets, and the fairies drawn toward the player.
//
// A fairy's speed is that of the moveables, which the movement events apply.
#include <cmath>

#include "engine/graphics/shaders.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "engine/objects/selection.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

void Frame3::player_bodies_events()
{
    // In the tick of a transform both bodies exist.
    if (type_instances<Quobb_52>(*this).size() == 1 && type_instances<Ball_53>(*this).size() == 1) {
        for (FrameObject* body : type_instances<Quobb_52>(*this))
            as_active(body)->set_animation(1);
        for (FrameObject* body : type_instances<Ball_53>(*this))
            as_active(body)->set_animation(1);
    }
    end_group(group_player);
}

void Frame3::character_bullet_and_fairy_events()
{
    // One robot killer bullet, chosen at random, leaves a puff per tick.
    SelectionList bullets = type_instances<RobotKillerBullet_80>(*this);
    if (!bullets.empty()) {
        pick_random_instance(bullets);
        const FrameObject* bullet = bullets.front();
        auto* puff = create_instance<GlowSmokeEffect_55>(*this, bullet->x, bullet->y, bullet->layer_index);
        puff->set_animation(12);
        puff->set_direction(3);
        set_value(puff, GlowSmokeEffect_55::fading_speed, 45);
        puff->set_scale(randrange(15) / 10.0 + 0.3);
        puff->set_shader(&additive_shader);
        set_value(puff, LayeredSprite::sprite_layer, 2);
    }
    // Spent bullets go: those that hit the level first, those that hit a robot in a later tick.
    const SelectionList hit_level = kept(type_instances<RobotKillerBullet_80>(*this),
                                         [](FrameObject* b) { return value_of(b, Moveable::blocked) >= 1; });
    destroy_all(hit_level.empty() ? with_string(type_instances<RobotKillerBullet_80>(*this), Danger::victim, "Robot") : hit_level);

    // Only the distance and the pull read the player; the jolt, the damping and the flicker run
    // without one.
    const SelectionList& fairies = type_instances<Fairy_115>(*this);
    const SelectionList players = qualifier_instances(qualifier_player);
    const FrameObject* player = players.empty() ? nullptr : players.front();
    if (player) {
        for (FrameObject* fairy : fairies) {
            const double dx = player->x - fairy->x, dy = player->y - fairy->y;
            set_value(fairy, Fairy_115::player_distance, std::sqrt(dy * dy + dx * dx));
        }
    }
    // The jolt: every fairy's horizontal draw, then every fairy's vertical one.
    const auto jolt = [](int velocity) {
        return [velocity](FrameObject* fairy) {
            const auto most = static_cast<float>(value_of(fairy, Fairy_115::jolt));
            set_value(fairy, velocity, value_of(fairy, velocity) + random_float_range(-most, most));
        };
    };
    for_each_action(fairies, jolt(Moveable::velocity_x), jolt(Moveable::velocity_y));
    if (player) {
        for (FrameObject* fairy : fairies) {
            // The pull toward the player grows with the distance. A fairy without a divisor is not
            // pulled (rather than flung to an endless speed).
            const double divisor = value_of(fairy, Fairy_115::attraction) / 10;
            const auto pull = static_cast<float>(divisor != 0 ? value_of(fairy, Fairy_115::player_distance) / divisor : 0);
            set_value(fairy, Moveable::velocity_x,
                      select_by_comparison(player->x, fairy->x, 3, -pull, pull) + value_of(fairy, Moveable::velocity_x));
            set_value(fairy, Moveable::velocity_y,
                      select_by_comparison(player->y, fairy->y, 3, -pull, pull) + value_of(fairy, Moveable::velocity_y));
        }
    }
    for (FrameObject* fairy : fairies) {
        const double kept_part = value_of(fairy, Fairy_115::speed_kept) / 100;
        set_value(fairy, Moveable::velocity_x, kept_part * value_of(fairy, Moveable::velocity_x));
        set_value(fairy, Moveable::velocity_y, kept_part * value_of(fairy, Moveable::velocity_y));
    }
    // The look: a flicker of its height, stretched with its speed, turned along its way and a
    // flicker of its transparency; each over every fairy before the next.
    const auto speed_x = [](Active* fairy) { return value_of(fairy, Moveable::velocity_x); };
    const auto speed_y = [](Active* fairy) { return value_of(fairy, Moveable::velocity_y); };
    for_each_action<Active>(
        fairies, [](Active* fairy) { fairy->set_y_scale(random_float_range(0.2f, 1.3f)); },
        [&](Active* fairy) {
            const double speed = std::sqrt(speed_x(fairy) * speed_x(fairy) + speed_y(fairy) * speed_y(fairy));
            fairy->set_x_scale(map_range(static_cast<float>(speed), 300, 2000, 1, 3.5f, true));
        },
        [&](Active* fairy) { fairy->set_angle(atan2_degrees(speed_y(fairy), 0 - speed_x(fairy))); },
        [](Active* fairy) {
            fairy->blend_color.set_inverted_alpha(
                saturate_to_int(fairy->blend_color.inverted_alpha() + random_float_range(-50, 50)));
        });
}
