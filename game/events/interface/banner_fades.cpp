/*
 * Turns a banner's tick timer into transparencies for the banner and its background. The
 * background's fade reads what the other fades wrote, so callers run it after them.
 */
#include "game/events/interface/banner_fades.h"

#include <algorithm>

#include "engine/objects/maths.h"
#include "game/events/interface/overlay_objects.h"

void fade_in_banner(FrameObject* shown, double timer)
{
    if (timer < banner_fade_ticks)
        set_transparency(shown, round_half_away(map_range(timer, 0, banner_fade_ticks, 255, 0, true)));
}

// Nothing is cut before tick 50, so the fade-in always completes. The max keeps a fade-out under
// way from starting over: with a start of 250, a timer of 120 becomes 250 and one of 270 stays.
void cut_banner_hold(Frame3& frame, FrameObject* holder, int timer_value, double fade_out_start)
{
    const double timer = value_of(holder, timer_value);
    if ((frame.group_is_on(group_inventory) || frame.group_is_on(group_map_screen)) && timer >= banner_fade_ticks)
        set_value(holder, timer_value, std::max(timer, fade_out_start));
}

void fade_out_banner(FrameObject* shown, double timer, double fade_out_start)
{
    set_transparency(shown,
                     round_half_away(map_range(timer, fade_out_start, fade_out_start + banner_fade_ticks, 0, 255, true)));
}

void fade_banner_background(FrameObject* background, const FrameObject* shown)
{
    // A shown transparency of 128 gives 96 + 128 * 159 / 255, truncated to 175.
    set_transparency(background, map_range(transparency(shown), 0, 255, banner_background_floor, 255, true));
}
