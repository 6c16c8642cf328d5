// The event groups of the creatures whose events are not written yet: flyers, popcorn, the LAZA
// creatures, fireflies and simple animations. Each only switches itself off, as the last event
// of every creature group does.
#include "game/frames/frame3.h"

void Frame3::events_flyers()
{
    end_group(group_flyers);
}

void Frame3::events_popcorn()
{
    end_group(group_popcorn);
}

void Frame3::events_laza()
{
    end_group(group_laza);
}

void Frame3::events_fireflies()
{
    end_group(group_fireflies);
}

void Frame3::events_simple_animations()
{
    end_group(group_simple_animations);
}
