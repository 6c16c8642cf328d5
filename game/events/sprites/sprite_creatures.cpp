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
    const CreatureSettings settings = configured_creature(sprite, shifter, "Shape Shifters");
    draw_scale(settings, shifter);
    settings.copy(shifter, "First Loop Point", value_A, 0);
    settings.copy(shifter, "Second Loop Point", value_B, 0);
    settings.copy(shifter, "Last Frame", value_C, 0);
    shifter.force_frame(saturate_to_int(value_of(&shifter, value_A) + 1));
    settings.copy(shifter, "Detect While Faced", value_D, 1);
    settings.copy(shifter, "Detect While Not Faced", value_E, 1);
    settings.copy(shifter, "X Detection Distance Min", value_G, value_of(&shifter, value_G));
    settings.copy(shifter, "X Detection Distance Max", value_H, value_of(&shifter, value_H));
    settings.copy(shifter, "Y Detection Distance Min", value_I, value_of(&shifter, value_I));
    settings.copy(shifter, "Y Detection Distance Max", value_J, value_of(&shifter, value_J));
    settings.copy(shifter, "Shoot First Delay", value_K, 0);
    settings.copy(shifter, "Shoot Interval", value_L, -1);
    settings.copy(shifter, "Bullet X Speed", value_M, 0);
    settings.copy(shifter, "Bullet Y Speed", value_N, 0);
    settings.copy(shifter, "Bullet Gravity", value_O, 0);
    settings.copy(shifter, "Bullet Type", value_P, 0);
}

// A Walker only keeps its settings group's name; loop "Configure Walker" reads it later.
void walker_settings(const RoomSprite& sprite, Active& walker)
{
    start_animation(sprite, walker);
    set_string(&walker, 2, settings_group(sprite, "Walkers"));
}

void interact_walker_settings(const RoomSprite& sprite, Active& walker)
{
    start_animation(sprite, walker);
    const std::string group = settings_group(sprite, "Interact Walkers");
    set_string(&walker, 0, group);
    const CreatureSettings settings = current_settings(sprite, group);
    draw_scale(settings, walker);
    settings.copy(walker, "Gravity", value_A, 0);
    settings.copy(walker, "Fall Limit", value_U, 65535);
    set_value(&walker, value_B,
              random_int_range(static_cast<float>(settings.element("Walk Speed", 0)),
                               static_cast<float>(settings.element("Walk Speed", 1))));
    settings.copy(walker, "Approach Player", value_C, 0);
    settings.copy(walker, "Interact Width", value_D, 0);
    settings.copy(walker, "Interact Height", value_E, 0);
    settings.copy(walker, "Face Player Within Area", value_F, 0);
    settings.copy_range(walker, "Direction Change Interval", value_G, value_H);
    settings.copy(walker, "Stop Width", value_Q, 0);
    set_value(&walker, value_S, randrange(2));
}

// The Flyer starts on a frame drawn over all frames of its start animation.
void flyer_settings(const RoomSprite& sprite, Active& flyer)
{
    start_animation(sprite, flyer);
    start_on_random_frame(flyer);
    const CreatureSettings settings = current_settings(sprite, settings_group(sprite, "Flyers"));
    draw_scale(settings, flyer);
    settings.copy(flyer, "Movement Area at Rest", value_J, 0);
    settings.copy(flyer, "Movement Area at Action", value_K, 0);
    settings.copy_range(flyer, "Time Between Movements", value_L, value_M);
    settings.copy(flyer, "Action Fly Distance", value_N, 0);
    settings.copy(flyer, "Action Fly Angle", value_O, 0);
    settings.copy(flyer, "Action Trigger Distance", value_P, -1);
    settings.copy(flyer, "Movement Speed", value_R, 0);
    settings.copy(flyer, "Player Relative Fly Angle", value_S, 0);
    settings.copy(flyer, "Enable Flip", value_U, 0);
}

// The Popcorn starts on the last frame of its start animation; value X, its first facing, is
// -1 or +1.
void popcorn_settings(const RoomSprite& sprite, Active& popcorn)
{
    const CreatureSettings settings = configured_creature(sprite, popcorn, "Popcorn");
    draw_scale(settings, popcorn);
    settings.copy_range(popcorn, "Jump Strength", value_A, value_B);
    settings.copy_range(popcorn, "X Jump Speed", value_C, value_D);
    settings.copy_range(popcorn, "Escape Jump Strength", value_E, value_F);
    settings.copy_range(popcorn, "Escape X Jump Speed", value_G, value_H);
    settings.copy(popcorn, "Gravity", value_P, 0);
    settings.copy(popcorn, "Fall Limit", value_Q, 65535);
    settings.copy(popcorn, "X Detection Distance", value_R, 0);
    settings.copy(popcorn, "Y Detection Distance", value_S, 0);
    settings.copy_range(popcorn, "Jump Interval", value_T, value_U);
    set_value(&popcorn, value_W, randrange(saturate_to_int(value_of(&popcorn, value_U))));
    set_value(&popcorn, value_X, nearest_of_two_int(random_float_range(-1, 1), -1, 1));
    start_on_last_frame(popcorn);
}

void firefly_settings(const RoomSprite&, Active& firefly)
{
    firefly.set_animation(12);
    firefly.set_shader(&additive_shader);
}
