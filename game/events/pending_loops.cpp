// Loop bodies that an event group of one area starts while the area that writes them has not
// written them yet: each does nothing.
#include "game/frames/frame3.h"

bool Frame3::loop_blit_text()
{
    return true;
}

bool Frame3::loop_clear_inventory_text()
{
    return true;
}

bool Frame3::loop_create_map_dialog_image()
{
    return true;
}
