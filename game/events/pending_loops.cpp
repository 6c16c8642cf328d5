// Loop bodies that an event group of one area starts while the area that writes them has not
// written them yet: each does nothing.
#include "game/frames/frame3.h"
