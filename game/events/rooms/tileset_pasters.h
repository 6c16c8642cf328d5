// The pasters of a room's three tilesets, in the order of the tilesets ("Tileset 0" to "Tileset 2"
// of the room's tiles): each tileset's picture paster draws its tiles into the picture of layer 4,
// and its mask paster draws the same tiles of its mask into the obstacle mask. The game start lays
// them out, the room contents load their pictures and the tile rendering pastes from them.
#pragma once

#include "game/objects/object_types.h"

struct TilesetPasters {
    int picture_type, mask_type;
};

inline constexpr TilesetPasters tileset_pasters[] = {
    {Tileset0Paster_41::type_id, Mask0Paster_46::type_id},
    {Tileset1Paster_42::type_id, Mask1Paster_47::type_id},
    {Tileset2Paster_43::type_id, Mask2Paster_48::type_id},
};
