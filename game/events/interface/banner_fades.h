// The fades of the two banners at the bottom of the screen (the transaction panel and the
// achievement pop-up): a timer counts ticks from the banner's start; the banner fades in over its
// first ticks, holds, and fades out before it goes. Its background never becomes more opaque
// than a floor.
#pragma once

#include "engine/objects/frame_object.h"

class Frame3;

constexpr double banner_fade_ticks = 50;
constexpr int banner_background_floor = 96;  // the background's lowest transparency

// During the fade-in the shown object's transparency falls from 255 to 0.
void fade_in_banner(FrameObject* shown, double timer);
// Opening the inventory or the map ends the hold at once: the timer jumps to the fade-out.
void cut_banner_hold(Frame3& frame, FrameObject* holder, int timer_value, double fade_out_start);
// From the fade-out's start the transparency rises from 0 to 255 by its end.
void fade_out_banner(FrameObject* shown, double timer, double fade_out_start);
// The background follows the shown object, kept at least the floor transparent.
void fade_banner_background(FrameObject* background, const FrameObject* shown);
