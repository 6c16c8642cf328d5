// Figures and creatures of the sprite factory. The number picks the start animation (12 + number).
// Creatures other than the Firefly find their settings group in "Creatures.ini" through their
// kind's index group (keyed by the number as text) and copy its keys into their values, drawing
// random values where a key gives a range "low,high".
#include "engine/data/ini_values.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "game/events/sprites/sprite_factory.h"

namespace {

void start_animation(const RoomSprite& sprite, Active& creature)
{
    creature.set_animation(sprite.number_plus(12));
}

// The creature's settings from its kind's index group, made the current group of the settings
// file for the reads that follow.
struct CreatureSettings {
    INI* file;
    std::string group;

    double number(const std::string& key, double fallback) const
    {
        return file ? file->read_current_number(key, fallback) : fallback;
    }
    // One element of a range key; a missing element, or one without a leading number, reads 0.
    double element(const std::string& key, int index) const
    {
        return file ? parse_number_or_default(file->read_list_element(group, key, index, "0"), 0) : 0;
    }
    void copy(Active& creature, const std::string& key, int value, double fallback) const
    {
        set_value(&creature, value, number(key, fallback));
    }
    void copy_range(Active& creature, const std::string& key, int low_value, int high_value) const
    {
        set_value(&creature, low_value, element(key, 0));
        set_value(&creature, high_value, element(key, 1));
    }
};

std::string settings_group(const RoomSprite& sprite, const std::string& index_group)
{
    auto* file = first_instance<CreaturesIni_18>(sprite.frame);
    return file ? file->read_string(index_group, number_to_string(sprite.number), "") : "";
}

CreatureSettings current_settings(const RoomSprite& sprite, const std::string& group)
{
    CreatureSettings settings{first_instance<CreaturesIni_18>(sprite.frame), group};
    if (settings.file)
        settings.file->set_group(group);
    return settings;
}

// A scale drawn between the minimum scale and 1, the same on both axes.
void draw_scale(const CreatureSettings& settings, Active& creature)
{
    creature.set_scale(random_float_range(static_cast<float>(settings.number("Minimum Scale", 1)), 1.0f));
}

// Placing and the start animation are shared by the configured creatures.
CreatureSettings configured_creature(const RoomSprite& sprite, Active& creature, const std::string& index_group)
{
    start_animation(sprite, creature);
    return current_settings(sprite, settings_group(sprite, index_group));
}

}  // namespace

// The NPC starts on its last frame, so its first step wraps to the animation's back-to frame.
void npc_settings(const RoomSprite& sprite, Active& npc)
{
    start_animation(sprite, npc);
    start_on_last_frame(npc);
}

void simple_animation_settings(const RoomSprite& sprite, Active& animation)
{
    start_animation(sprite, animation);
    start_on_random_frame(animation);
}

void shape_shifter_settings(const RoomSprite& sprite, Active& shifter)
{
    using Shifter = ShapeShifter_145;
    const CreatureSettings settings = configured_creature(sprite, shifter, "Shape Shifters");
    draw_scale(settings, shifter);
    settings.copy(shifter, "First Loop Point", Shifter::idle_loop_end, 0);
    settings.copy(shifter, "Second Loop Point", Shifter::alert_loop_start, 0);
    settings.copy(shifter, "Last Frame", Shifter::alert_loop_end, 0);
    shifter.force_frame(saturate_to_int(value_of(&shifter, Shifter::idle_loop_end) + 1));
    settings.copy(shifter, "Detect While Faced", Shifter::detect_while_faced, 1);
    settings.copy(shifter, "Detect While Not Faced", Shifter::detect_while_not_faced, 1);
    settings.copy(shifter, "X Detection Distance Min", Shifter::reach_x_min, value_of(&shifter, Shifter::reach_x_min));
    settings.copy(shifter, "X Detection Distance Max", Shifter::reach_x_max, value_of(&shifter, Shifter::reach_x_max));
    settings.copy(shifter, "Y Detection Distance Min", Shifter::reach_y_min, value_of(&shifter, Shifter::reach_y_min));
    settings.copy(shifter, "Y Detection Distance Max", Shifter::reach_y_max, value_of(&shifter, Shifter::reach_y_max));
    settings.copy(shifter, "Shoot First Delay", Shifter::first_shot_delay, 0);
    settings.copy(shifter, "Shoot Interval", Shifter::shot_interval, -1);
    settings.copy(shifter, "Bullet X Speed", Shifter::bullet_speed_x, 0);
    settings.copy(shifter, "Bullet Y Speed", Shifter::bullet_speed_y, 0);
    settings.copy(shifter, "Bullet Gravity", Shifter::bullet_gravity, 0);
    settings.copy(shifter, "Bullet Type", Shifter::bullet_look, 0);
}

// A Walker only keeps its settings group's name; loop "Configure Walker" reads it later.
void walker_settings(const RoomSprite& sprite, Active& walker)
{
    start_animation(sprite, walker);
    set_string(&walker, Walker_144::settings_group, settings_group(sprite, "Walkers"));
}

void interact_walker_settings(const RoomSprite& sprite, Active& walker)
{
    using IW = InteractWalker_182;
    start_animation(sprite, walker);
    const std::string group = settings_group(sprite, "Interact Walkers");
    set_string(&walker, IW::settings_group, group);
    const CreatureSettings settings = current_settings(sprite, group);
    draw_scale(settings, walker);
    settings.copy(walker, "Gravity", IW::gravity, 0);
    settings.copy(walker, "Fall Limit", IW::fall_limit, 65535);
    set_value(&walker, IW::walk_speed,
              random_int_range(static_cast<float>(settings.element("Walk Speed", 0)),
                               static_cast<float>(settings.element("Walk Speed", 1))));
    settings.copy(walker, "Approach Player", IW::approach_player, 0);
    settings.copy(walker, "Interact Width", IW::area_width, 0);
    settings.copy(walker, "Interact Height", IW::area_height, 0);
    settings.copy(walker, "Face Player Within Area", IW::face_player, 0);
    settings.copy_range(walker, "Direction Change Interval", IW::turn_interval_min, IW::turn_interval_max);
    settings.copy(walker, "Stop Width", IW::stop_width, 0);
    set_value(&walker, IW::idle_facing, randrange(2));
}

// The Flyer starts on a frame drawn over all frames of its start animation.
void flyer_settings(const RoomSprite& sprite, Active& flyer)
{
    using Flyer = Flyer_149;
    start_animation(sprite, flyer);
    start_on_random_frame(flyer);
    const CreatureSettings settings = current_settings(sprite, settings_group(sprite, "Flyers"));
    draw_scale(settings, flyer);
    settings.copy(flyer, "Movement Area at Rest", Flyer::rest_area, 0);
    settings.copy(flyer, "Movement Area at Action", Flyer::action_area, 0);
    settings.copy_range(flyer, "Time Between Movements", Flyer::interval_min, Flyer::interval_max);
    settings.copy(flyer, "Action Fly Distance", Flyer::action_distance, 0);
    settings.copy(flyer, "Action Fly Angle", Flyer::action_angle, 0);
    settings.copy(flyer, "Action Trigger Distance", Flyer::trigger_distance, -1);
    settings.copy(flyer, "Movement Speed", Flyer::ease, 0);
    settings.copy(flyer, "Player Relative Fly Angle", Flyer::player_relative, 0);
    settings.copy(flyer, "Enable Flip", Flyer::flip, 0);
}

// The Popcorn starts on the last frame of its start animation, facing a side drawn at random.
void popcorn_settings(const RoomSprite& sprite, Active& popcorn)
{
    using Popcorn = Popcorn_202;
    const CreatureSettings settings = configured_creature(sprite, popcorn, "Popcorn");
    draw_scale(settings, popcorn);
    settings.copy_range(popcorn, "Jump Strength", Popcorn::jump_min, Popcorn::jump_max);
    settings.copy_range(popcorn, "X Jump Speed", Popcorn::jump_x_min, Popcorn::jump_x_max);
    settings.copy_range(popcorn, "Escape Jump Strength", Popcorn::escape_min, Popcorn::escape_max);
    settings.copy_range(popcorn, "Escape X Jump Speed", Popcorn::escape_x_min, Popcorn::escape_x_max);
    settings.copy(popcorn, "Gravity", Popcorn::gravity, 0);
    settings.copy(popcorn, "Fall Limit", Popcorn::fall_limit, 65535);
    settings.copy(popcorn, "X Detection Distance", Popcorn::detect_width, 0);
    settings.copy(popcorn, "Y Detection Distance", Popcorn::detect_height, 0);
    settings.copy_range(popcorn, "Jump Interval", Popcorn::interval_min, Popcorn::interval_max);
    set_value(&popcorn, Popcorn::jump_timer, randrange(saturate_to_int(value_of(&popcorn, Popcorn::interval_max))));
    set_value(&popcorn, Popcorn::facing, nearest_of_two_int(random_float_range(-1, 1), -1, 1));
    start_on_last_frame(popcorn);
}

void firefly_settings(const RoomSprite&, Active& firefly)
{
    firefly.set_animation(12);
    firefly.set_shader(&additive_shader);
}
