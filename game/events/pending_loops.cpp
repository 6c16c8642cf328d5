// Loop bodies that an event group of one area starts while the area that writes them has not
// written them yet: each does nothing.
#include "game/frames/frame3.h"

bool Frame3::loop_spiral_distance()
{
    return true;
}

bool Frame3::loop_for_every_frame_with_player_collision_mask()
{
    return true;
}
