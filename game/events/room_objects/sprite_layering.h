// The drawing place of new room objects, bullets and pictures. By its sprite layer (value 24) a
// room object goes to layer 2 or 7, at the back of that layer or directly after the layer's
// reference object for that sprite layer; a bullet goes to layer 2, directly before the bullets'
// reference object. The objects made in a tick are placed all at once, each where its own pass of
// the walk would put it.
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

// Places the objects where a walk over them puts them when each in turn goes to the back of the
// layer and from there directly before (behind) the first object of the reference type, or to the
// end of the list when the reference stands in another layer: the objects of one walk stand in
// their walk's order. The walks of the new bullets (below), item pictures and control hints. Each
// list is rebuilt once, as above; no reference object is among the objects.
void place_behind_reference(Frame& frame, const SelectionList& objects, int layer, int reference_type);

// The walk "Bullet Layering": the bullets to layer 2, behind the bullets' reference object.
void place_bullets(Frame& frame, const SelectionList& bullets);
