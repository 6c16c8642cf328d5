// The drawing place of new room objects: by its sprite layer (value 24) each goes to layer 2 or 7,
// at the back of that layer or directly after the layer's reference object for that sprite layer.
#pragma once

#include "engine/objects/selection_list.h"

class Frame;

// Places the sprites where the walk "Sprite Layering" over them, in this order, puts them: each in
// turn leaves its layer's list, goes to the back of its new layer, and from there directly after
// its reference object, or to the end of the list when the reference stands in another layer. So
// later sprites of one place come before the earlier ones. Each list the sprites leave or join is
// rebuilt once, however many sprites there are. The frame has layers 2 and 7 (the game frame has),
// each sprite is given once, and no reference object is among them.
void place_sprites(Frame& frame, const SelectionList& sprites);
