// The player's death. Whatever kills the player first stores the cause and the delay in
// CommonPlayerVariablesResettedOnDeath_69 and switches the death group on. Its first tick runs the
// cause group once: the cause's effects and sound, the bodies hidden, the "death" hook. Then it
// counts the respawn ticks down and, at 0, removes the player and hands over to room loading,
// which places the player again.
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/ini_object.h"
#include "engine/graphics/shaders.h"
#include "engine/objects/random.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/sound/sound_system.h"
#include "game/frames/frame3.h"

namespace {

struct Rgb {
    int red, green, blue;
};

constexpr int random_direction = -1;  // 1 or 2, drawn when the effect is made

// One effect of a cause. A burst glows additively in front of the sprites; a swirl turns from a
// random angle, in direction 1 or 2, scaled by its base plus randrange(4) / 10.
struct CauseEffect {
    bool burst;
    double fading;
    std::optional<double> scale{};
    std::optional<Rgb> colour{};
    int animation = 14;
    std::optional<int> direction{};
    std::optional<double> turning{};
};

CauseEffect burst(double fading, std::optional<double> scale, std::optional<Rgb> colour = {})
{
    return {true, fading, scale, colour};
}

CauseEffect swirl(double turning, double fading, double scale, std::optional<Rgb> colour = {})
{
    return {false, fading, scale, colour, 14, random_direction, turning};
}

struct CauseEffects {
    std::vector<const char*> causes;  // the first that matches makes the effects, once
    std::vector<CauseEffect> effects;
};

const std::vector<CauseEffects>& cause_effects()
{
    constexpr Rgb white{255, 255, 255}, red{255, 0, 0}, black{0, 0, 0}, yellow{255, 255, 0};
    static const std::vector<CauseEffects> table = {
        {{"Energy"}, {burst(3, 1.5), swirl(0.5, 1, 0.8), swirl(-0.3, 1.5, 0.4)}},
        {{"Lava", "Invisible Kill Sprite"},
         {burst(3, 1.5, red), swirl(0.5, 1, 1.2, red), swirl(-0.3, 1.5, 1.5, black)}},
        {{"Slime"},
         {burst(3, {}, Rgb{0, 255, 0}), swirl(0.5, 1, 1.4, Rgb{100, 255, 100}),
          swirl(-0.3, 1.5, 1.5, Rgb{220, 250, 220})}},
        {{"Enter Twilight"},
         {{true, 1, 2, {}, 21}, {true, 0.5, 2, yellow, 14, random_direction, 0.2}}},
        {{"Exit Twilight"}, {burst(3, 8, yellow)}},
        {{"Teleport"}, {{true, 4, 2, {}, 21, 1}, {true, 2, 2, white, 14, random_direction, 0.2}}},
    };
    return table;
}

void make_cause_effect(Frame& frame, const FrameObject* player, const CauseEffect& recipe)
{
    auto* effect = create_instance<GlowSmokeEffect_55>(frame, player->x, player->y, player->layer_index);
    effect->set_animation(recipe.animation);
    if (recipe.burst) {
        set_value(effect, LayeredSprite::sprite_layer, 2);
        effect->set_shader(&additive_shader);
    }
    if (recipe.direction)
        effect->set_direction(*recipe.direction == random_direction ? pick_random({1, 2}) : *recipe.direction);
    if (!recipe.burst)
        set_value(effect, GlowSmokeEffect_55::rotation, randrange(360));
    if (recipe.turning)
        set_value(effect, GlowSmokeEffect_55::turning_speed, *recipe.turning);
    set_value(effect, GlowSmokeEffect_55::fading_speed, recipe.fading);
    if (recipe.scale)
        effect->set_scale(recipe.burst ? *recipe.scale : randrange(4) / 10.0 + *recipe.scale);
    if (recipe.colour)
        effect->set_blend_rgb(recipe.colour->red | recipe.colour->green << 8 | recipe.colour->blue << 16);
}

}  // namespace

void Frame3::events_death()
{
    const SelectionList fresh = kept(type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this),
                                     [](FrameObject* record) { return value_of(record, CommonPlayerVariablesResettedOnDeath_69::death_handled) == 0; });
    if (!fresh.empty()) {
        for (FrameObject* record : fresh)
            set_value(record, CommonPlayerVariablesResettedOnDeath_69::death_handled, 1);  // this death is being handled
        activate_group(group_death_cause);
    }
    if (!run_group(group_death_cause, &Frame3::events_death_cause))
        return;

    // Sounds that stop at a death.
    stop_triggered_sounds(*this, "Death");

    const SelectionList& records = type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this);
    if (std::any_of(records.begin(), records.end(), [](FrameObject* r) { return value_of(r, CommonPlayerVariablesResettedOnDeath_69::respawn_ticks) == 0; })) {
        // The respawn: room loading places the player again.
        if (FrameObject* blackout = first_instance<Blackout_147>(*this))
            blackout->set_visible(true);
        destroy_all(qualifier_instances(qualifier_player));
        destroy_all(type_instances<QuobbAdditionalValues_123>(*this));
        set_value(first_instance<FrameVariables_57>(*this), FrameVariables_57::room_after_death, 1);
        activate_group(group_room_loading);
        end_group(group_death);
        end_group(group_running_game);
        return;
    }
    for (FrameObject* record : type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this))
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::respawn_ticks, std::max(value_of(record, CommonPlayerVariablesResettedOnDeath_69::respawn_ticks) - 1, 0.0));
}

void Frame3::events_death_cause()
{
    auto cause = [this] {
        FrameObject* record = first_instance<CommonPlayerVariablesResettedOnDeath_69>(*this);
        return record ? string_of(record, CommonPlayerVariablesResettedOnDeath_69::death_cause) : std::string();
    };
    destroy_all(type_instances<PlayerInteractionRing_142>(*this));
    for (FrameObject* record : type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this))
        set_value(record, CommonPlayerVariablesResettedOnDeath_69::respawn_ticks, value_of(record, CommonPlayerVariablesResettedOnDeath_69::death_delay));

    auto* sounds = first_instance<SoundsIni_7>(*this);
    if (sounds && sounds->group_exists("Death: " + cause()))
        request_sound(*this, "Death: " + cause(), 0);

    const SelectionList players = qualifier_instances(qualifier_player);
    for (const CauseEffects& row : cause_effects()) {
        const auto matches = [&](const char* name) {
            return !with_string(type_instances<CommonPlayerVariablesResettedOnDeath_69>(*this), CommonPlayerVariablesResettedOnDeath_69::death_cause, name).empty();
        };
        if (players.empty() || std::none_of(row.causes.begin(), row.causes.end(), matches))
            continue;
        for (const CauseEffect& effect : row.effects)
            make_cause_effect(*this, players.front(), effect);
    }

    for (FrameObject* body : players)
        body->set_visible(false);
    call_script_hook(std::string("death"), cause());
    end_group(group_death_cause);
}
