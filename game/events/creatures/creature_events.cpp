// The event groups whose events are not written yet: the creatures of the rooms. Each runs
// nothing.
#include "game/frames/frame3.h"

void Frame3::events_npcs() {}

void Frame3::events_shape_shifters() {}

void Frame3::events_walkers() {}

void Frame3::events_interact_walkers() {}
