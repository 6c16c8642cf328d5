// The achievement pop-up: when a script unlocks an achievement, a banner with its icon and the
// line "prefix name" fades in at the bottom of the screen, holds and fades out: 400 ticks, fade-in
// over 50, fade-out from 350. Opening the inventory or the map cuts the hold short.
#include <algorithm>

#include "engine/data/ini_object.h"
#include "engine/objects/maths.h"
#include "game/events/event_list/event_objects.h"
#include "game/events/event_list/globals.h"
#include "game/events/event_list/value_steps.h"
#include "game/events/dialog/text_jobs.h"
#include "game/frames/frame3.h"

namespace {

constexpr int banner_layer = 14;
constexpr int banner_baseline = 503;
constexpr int banner_timer = value_A;  // of the icon
constexpr int icon_shift = 23;  // left of the centred spot; the line starts 46 pixels right of the icon

}  // namespace

void Frame3::events_achievements()
{
    if (!run_group(group_achievement_popup, &Frame3::events_achievement_popup))
        return;
    auto* icon = first_instance<AchievementIcon_205>(*this);
    auto* background = first_instance<AchievementsBackground_204>(*this);
    if (!icon || !background)
        return;
    if (value_of(icon, banner_timer) < 50)
        set_transparency(icon, round_half_away(map_range(value_of(icon, banner_timer), 0, 50, 255, 0, true)));
    if ((group_is_on(group_inventory) || group_is_on(group_map_screen)) && value_of(icon, banner_timer) >= 50)
        set_value(icon, banner_timer, std::max(value_of(icon, banner_timer), 350.0));
    const double timer = value_of(icon, banner_timer);
    if (timer >= 350)
        set_transparency(icon, round_half_away(map_range(timer, 350, 400, 0, 255, true)));
    const int shown = icon->blend_color.inverted_alpha();
    set_transparency(background, map_range(shown, 0, 255, 96, 255, true));
    const SelectionList letters = tagged_letters(*this, achievement_text_tag);
    for (FrameObject* letter : letters)
        set_transparency(letter, shown);
    if (timer >= 400) {
        destroy_all(letters);
        background->set_visible(false);
        icon->set_visible(false);
        end_group(group_achievements);
        return;
    }
    set_value(icon, banner_timer, timer + 1);
}

void Frame3::events_achievement_popup()
{
    destroy_all(tagged_letters(*this, achievement_text_tag));
    auto* icon = first_instance<AchievementIcon_205>(*this);
    auto* background = first_instance<AchievementsBackground_204>(*this);
    auto* achievements = first_instance<AchievementsIni_12>(*this);
    if (!icon || !background || !achievements)
        return;
    const std::string name = string_of(icon, 0);
    set_value(icon, banner_timer, 0);
    icon->set_visible(true);
    background->set_visible(true);
    icon->load(global_strings->get(GlobalString::world_folder) + "/Achievements/" + name + ".png");
    const std::string prefix =
        achievements->read_string("General", global_strings->get(GlobalString::achievement_system) + " Prefix", "");
    create_text_job(*this, 0, banner_baseline, banner_layer, prefix + " " + achievements->read_string(name, "Name", "-"),
                    width, achievement_text_tag);
    run_event_loop(FastLoop::blit_text, 1, [this] { loop_blit_text(); });
    if (leaving_group())
        return;

    // The icon and the line are centred together.
    const SelectionList letters = tagged_letters(*this, achievement_text_tag);
    if (!letters.empty()) {
        auto* widest = first_instance<LastTextWidth_206>(*this);
        const double left = (width - (widest ? value_of(widest, value_A) : 0)) / 2;
        icon->x = saturate_to_int(left - icon_shift);
        for (FrameObject* letter : letters)
            letter->x = saturate_to_int(left + letter->x + 46 - icon_shift);
    }
    end_group(group_achievement_popup);
}
