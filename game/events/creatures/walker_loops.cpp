// The walkers' two for-each loops: "Configure Walker", run once per room load, gives each walker
// its settings from its group of "Creatures.ini", draws its first timers and its facing and may
// start it walking; "Walker Animation Control", run every tick, probes the obstacle mask one pixel
// below the walker and one to each side, through the picture of pose 8.
#include <string>

#include "engine/data/ini_object.h"
#include "engine/data/ini_values.h"
#include "engine/objects/maths.h"
#include "engine/objects/random.h"
#include "game/events/creatures/obstacle_probe.h"
#include "game/events/event_list/event_objects.h"
#include "game/frames/frame3.h"

namespace {

using W = Walker_144;

// The two elements of a range item ("low,high"); a missing element reads 0.
struct Range {
    double low, high;
};

Range read_range(const INI& settings, const std::string& group, const std::string& item)
{
    const auto element = [&](int index) {
        return parse_number_or_default(settings.read_list_element(group, item, index, "0"), 0);
    };
    return {element(0), element(1)};
}

float as_float(double value)
{
    return static_cast<float>(value);
}

// Each interval item that the group has sets its bounds and the first draw of its countdown;
// a missing one leaves them as they are (the countdown idle at -1). A jump draws up to the
// greater bound only.
void read_intervals(FrameObject* walker, const INI& settings, const std::string& group)
{
    struct Interval {
        const char* item;
        int low, high, countdown;
    };
    static constexpr Interval intervals[] = {
        {"Direction Change Interval", W::turn_interval_min, W::turn_interval_max, W::turn_countdown},
        {"Stop Interval", W::stop_interval_min, W::stop_interval_max, W::stop_countdown},
        {"Walk Interval", W::walk_interval_min, W::walk_interval_max, W::walk_countdown},
        {"Jump Interval", W::jump_interval_min, W::jump_interval_max, W::jump_countdown},
    };
    for (const Interval& interval : intervals) {
        if (!settings.key_exists(group, interval.item))
            continue;
        const Range range = read_range(settings, group, interval.item);
        set_value(walker, interval.low, range.low);
        set_value(walker, interval.high, range.high);
        set_value(walker, interval.countdown,
                  interval.countdown == W::jump_countdown
                      ? randrange(saturate_to_int(range.high)) + 1
                      : random_int_range(as_float(range.low), as_float(range.high)));
    }
}

}  // namespace

bool Frame3::foreach_configure_walker(FrameObject* walker)
{
    if (!group_is_on(group_room_contents))
        return true;
    auto* settings = first_instance<CreaturesIni_18>(*this);
    if (!settings)
        return true;
    const std::string group = string_of(walker, W::settings_group);
    settings->set_group(group);
    set_value(walker, W::gravity, settings->read_current_number("Gravity", 0));
    set_value(walker, W::fall_limit, settings->read_current_number("Fall Limit", 65535));
    set_value(walker, W::walk_speed, settings->read_current_number("Walk Speed", 0));
    set_value(walker, W::jump_strength, settings->read_current_number("Jump Strength", 0));
    const double minimum_scale = settings->read_current_number("Minimum Scale", 1);
    as_active(walker)->set_scale(random_float_range(as_float(minimum_scale), 1.0f));
    if (random_chance(1, 2))
        set_value(walker, W::facing, 1);
    read_intervals(walker, *settings, group);
    // About half of the walkers that have a walk interval set off at once, the way they face.
    if (value_of(walker, W::walk_countdown) >= 0 && random_chance(1, 2))
        set_value(walker, W::speed_x, value_of(walker, W::walk_speed) * value_of(walker, W::facing));
    return true;
}

bool Frame3::foreach_walker_animation_control(FrameObject* walker)
{
    if (!group_is_on(group_walkers))
        return true;
    const ObstacleContacts contacts = probe_obstacles(*this, *as_active(walker));
    set_string(walker, W::on_floor, contacts.floor ? "Yes" : "No");
    // With walls on both sides the right-hand one is named, as it is looked at last.
    set_string(walker, W::wall_side, contacts.right_wall ? "Right" : contacts.left_wall ? "Left" : "No");
    return true;
}
