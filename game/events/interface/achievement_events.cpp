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
#include "game/events/interface/banner_fades.h"
#include "game/events/interface/overlay_objects.h"
#include "game/frames/data_paths.h"
#include "game/frames/frame3.h"

namespace {

constexpr int banner_layer = 14;
constexpr int banner_baseline = 503;
// The icon stands this far left of the centred spot and the line this far right of the icon.
constexpr int icon_shift = 23;
constexpr int line_after_icon = 46;
// The banner holds until it fades out, and goes when that is over.
constexpr double banner_fade_out_start = 350;
constexpr double banner_gone = 400;

}  // namespace

void Frame3::events_achievements()
{
    if (!run_group(group_achievement_popup, &Frame3::events_achievement_popup))
        return;
    auto* icon = first_instance<AchievementIcon_205>(*this);
    auto* background = first_instance<AchievementsBackground_204>(*this);
    if (!icon || !background)
        return;
    fade_in_banner(icon, value_of(icon, AchievementIcon_205::banner_timer));
    cut_banner_hold(*this, icon, AchievementIcon_205::banner_timer, banner_fade_out_start);
    const double timer = value_of(icon, AchievementIcon_205::banner_timer);
    if (timer >= banner_fade_out_start)
        fade_out_banner(icon, timer, banner_fade_out_start);
    fade_banner_background(background, icon);
    const int shown = transparency(icon);
    const SelectionList letters = tagged_letters(*this, achievement_text_tag);
    for (FrameObject* letter : letters)
        set_transparency(letter, shown);
    if (timer >= banner_gone) {
        destroy_all(letters);
        background->set_visible(false);
        icon->set_visible(false);
        end_group(group_achievements);
        return;
    }
    set_value(icon, AchievementIcon_205::banner_timer, timer + 1);
}

void Frame3::events_achievement_popup()
{
    destroy_all(tagged_letters(*this, achievement_text_tag));
    auto* icon = first_instance<AchievementIcon_205>(*this);
    auto* background = first_instance<AchievementsBackground_204>(*this);
    auto* achievements = first_instance<AchievementsIni_12>(*this);
    if (!icon || !background || !achievements)
        return;
    const std::string name = string_of(icon, AchievementIcon_205::achievement);
    set_value(icon, AchievementIcon_205::banner_timer, 0);
    icon->set_visible(true);
    background->set_visible(true);
    if (auto path = world_data_path(global_strings->get(GlobalString::world_folder), "Achievements", name, ".png"))
        icon->load(*path);
    else
        icon->release_image();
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
        const double left = (width - (widest ? value_of(widest, LastTextWidth_206::widest_line) : 0)) / 2;
        icon->set_x(saturate_to_int(left - icon_shift));
        for (FrameObject* letter : letters)
            letter->set_x(saturate_to_int(left + letter->x + line_after_icon - icon_shift));
    }
    end_group(group_achievement_popup);
}
