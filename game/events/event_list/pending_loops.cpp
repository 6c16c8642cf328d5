// Loop bodies that an event group of one area starts while the area that writes them has not
// written them yet: each does nothing.
#include "game/frames/frame3.h"

bool Frame3::loop_transform_effect()
{
    return true;
}

bool Frame3::loop_create_object()
{
    return true;
}
