// The place where the player starts a life, kept in the save data's current group: the tile, the
// room and the facing. Checkpoints and save points write it; room loading reads it back.
#pragma once

class Frame;

// Writes "Direction" (the player's facing), "X Position" and "Y Position" (the tile), "X Room"
// and "Y Room" (the current room), in this order, into the save data in memory.
void write_respawn_place(Frame& frame, double column, double row);

// The same with the facing given (-1 left, 1 right).
void write_respawn_place_facing(Frame& frame, double facing, double column, double row);
